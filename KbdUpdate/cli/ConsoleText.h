// SPDX-License-Identifier: MIT
// The tool's text is UTF-8 on every system. A file, a pipe or a terminal gets the bytes
// as they are. A Windows console does not show UTF-8 bytes as the letters they stand
// for unless its output code page is UTF-8, and the C runtime may turn the bytes into
// UTF-16 for it one letter a byte (Wine's does: "C:\Jürgen" came out as "C:\JÃ¼rgen"),
// so text for a console goes to it as UTF-16, whatever the user's code page.
#pragma once

#include <cstdio>
#include <string_view>

// Writes the text to one of the C runtime's streams, stdout or stderr. A failed write
// leaves the stream's error indicator set, as a failed fwrite does.
void WriteText(std::FILE* stream, std::string_view text);
