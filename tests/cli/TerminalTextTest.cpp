// SPDX-License-Identifier: MIT
// Device text on a terminal: which bytes are escaped, at the edges of the ranges.
#include "cli/TerminalText.h"

#include <gtest/gtest.h>

namespace {

struct EscapeCase {
    std::string name;
    std::string text;
    std::string printed;
};

TEST(TerminalText, ControlBytesAndBackslashesBecomeHexEscapes) {
    const std::vector<EscapeCase> cases = {
        {"printable ASCII", "KB001 ~", "KB001 ~"},
        {"escape sequence", "\x1b[2J", "\\x1B[2J"},
        {"NUL", std::string("A\0B", 3), "A\\x00B"},
        {"last control byte", "\x1f", "\\x1F"},
        {"space", " ", " "},
        {"tab, line feed and carriage return", "\t\n\r", "\\x09\\x0A\\x0D"},
        {"DEL", "\x7f", "\\x7F"},
        // Unescaped, it would make "\x41" below ambiguous with an escaped 'A'.
        {"backslash", "\\x41", "\\x5Cx41"},
        // 8-bit characters, such as UTF-8's "Ä", pass as they are.
        {"bytes from 0x80", "\xc3\x84\x80\xff", "\xc3\x84\x80\xff"},
        {"empty", "", ""},
    };
    for (const EscapeCase& escape : cases) {
        SCOPED_TRACE(escape.name);
        EXPECT_EQ(TerminalText(escape.text), escape.printed);
    }
}

} // namespace
