// SPDX-License-Identifier: MIT
// The program's 8-bit text (entries, log lines, field texts) is text in the system's
// ANSI code page; the window's controls hold UTF-16. These two convert between them.
#pragma once

#include <string>
#include <string_view>

// A character the code page has no byte for becomes the code page's default character.
std::string AnsiFromWide(std::wstring_view text);
std::wstring WideFromAnsi(std::string_view text);
