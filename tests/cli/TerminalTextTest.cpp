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

TEST(TerminalText, ControlCharactersAndBackslashesBecomeHexEscapes) {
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
        // 8-bit characters pass as they are: UTF-8's "Ä", whose second byte is 0x84, and
        // a stray byte from 0xA0 up.
        {"UTF-8 with a byte of 0x80 to 0x9F inside", "\xc3\x84", "\xc3\x84"},
        {"highest UTF-8 character", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"stray bytes from 0xA0", "\xa0\xe9\xff", "\xa0\xe9\xff"},
        // The C1 controls: 0x9B starts a sequence (CSI) on a terminal as ESC [ does.
        {"C1 bytes at the edges", "\x80\x9f", "\\x80\\x9F"},
        {"CSI byte",
         "\x9b"
         "2J",
         "\\x9B2J"},
        {"C1 after a character", "\xc3\x84\x9b", "\xc3\x84\\x9B"},
        {"C1 in UTF-8 at the edges", "\xc2\x80\xc2\x9f", "\\xC2\\x80\\xC2\\x9F"},
        {"CSI in UTF-8",
         "\xc2\x9b"
         "2J",
         "\\xC2\\x9B2J"},
        {"UTF-8 right after the C1 controls", "\xc2\xa0\xc2\x7f", "\xc2\xa0\xc2\\x7F"},
        // Only a whole character is left as it is: the bytes of one cut short are
        // looked at one by one.
        {"character cut short before a C1 byte", "\xe2\x9b", "\xe2\\x9B"},
        {"overlong form of a C1 control", "\xe0\x82\x9b", "\xe0\\x82\\x9B"},
        {"empty", "", ""},
    };
    for (const EscapeCase& escape : cases) {
        SCOPED_TRACE(escape.name);
        EXPECT_EQ(TerminalText(escape.text), escape.printed);
    }
}

} // namespace
