// SPDX-License-Identifier: MIT
// Text that came from a device, made safe to print on a terminal: a keyboard, or a
// stick posing as one, could otherwise send escape sequences that move the cursor,
// rewrite what is on the screen or talk to the terminal itself.
#pragma once

#include <string>
#include <string_view>

// The text with every control byte (below 0x20, and 0x7F) written as \xHH, with two
// upper-case hex digits. A backslash is written as \x5C, so that every backslash in the
// result starts an escape and the original bytes can be told back exactly. Bytes from
// 0x80 up are left as they are: they are the 8-bit characters of the text.
std::string TerminalText(std::string_view text);
