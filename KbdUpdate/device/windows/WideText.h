// SPDX-License-Identifier: MIT
// Windows: the program's text is UTF-8 everywhere; the system's wide (UTF-16) calls
// get and give theirs through these two conversions, inside the platform files only.
#pragma once

#include <string>
#include <string_view>

// Invalid UTF-8 comes out as U+FFFD, so a bad path fails to open instead of opening
// some other file.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
