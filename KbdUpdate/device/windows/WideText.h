// SPDX-License-Identifier: MIT
// Windows: the program's 8-bit text is UTF-8 everywhere, as on Linux: paths, log lines,
// box texts, field texts and typed entries. The system's wide (UTF-16) calls get and give
// theirs through these two conversions, the only ones on Windows: in the platform files,
// the command-line tool's arguments and the Win32 window.
#pragma once

#include <string>
#include <string_view>

// Invalid UTF-8 comes out as U+FFFD, so a bad path fails to open instead of opening
// some other file.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
