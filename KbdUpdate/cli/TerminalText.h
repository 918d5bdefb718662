// SPDX-License-Identifier: MIT
// Text that came from a device, made safe to print on a terminal: a keyboard, or a
// stick posing as one, could otherwise send escape sequences that move the cursor,
// rewrite what is on the screen or talk to the terminal itself.
#pragma once

#include <string>
#include <string_view>

// The text with every control character written as \xHH per byte, with two upper-case
// hex digits: the bytes below 0x20 and 0x7F, the C1 controls as single bytes (0x80 to
// 0x9F) and in UTF-8 (C2 80 to C2 9F). A backslash is written as \x5C, so that every
// backslash in the result starts an escape and the original bytes can be told back
// exactly. The other bytes from 0x80 up are left as they are: they are the 8-bit
// characters of the text, whose UTF-8 sequences may hold bytes of 0x80 to 0x9F.
std::string TerminalText(std::string_view text);
