// SPDX-License-Identifier: MIT
#include "cli/TerminalText.h"

#include <algorithm>

namespace {

unsigned char ByteAt(std::string_view text, std::size_t index) {
    return static_cast<unsigned char>(text[index]);
}

// The length of the well-formed UTF-8 character that the text starts with, or 0 when
// its first byte starts none (a stray byte, a character cut short, an overlong form).
std::size_t Utf8CharacterLength(std::string_view text) {
    const unsigned char lead = ByteAt(text, 0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // The range of the second byte; the later ones are all 0x80 to 0xBF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;   // no overlong forms
        high = lead == 0xED ? 0x9F : high; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;   // no overlong forms
        high = lead == 0xF4 ? 0x8F : high; // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || ByteAt(text, 1) < low || ByteAt(text, 1) > high)
        return 0;
    for (std::size_t index = 2; index < length; ++index)
        if (ByteAt(text, index) < 0x80 || ByteAt(text, index) > 0xBF)
            return 0;
    return length;
}

// Whether a character, or a byte that starts none, is escaped. The C1 controls start
// terminal sequences as raw bytes on an 8-bit terminal and as UTF-8 (C2 80 to C2 9F) on
// the others.
bool NeedsEscape(std::string_view character) {
    const unsigned char first = ByteAt(character, 0);
    if (character.size() == 2)
        return first == 0xC2 && ByteAt(character, 1) <= 0x9F;
    if (character.size() > 2)
        return false;
    return first < 0x20 || first == 0x7F || first == '\\' || (first >= 0x80 && first <= 0x9F);
}

} // namespace

std::string TerminalText(std::string_view text) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string safe;
    safe.reserve(text.size());
    while (!text.empty()) {
        const std::string_view character =
            text.substr(0, std::max<std::size_t>(Utf8CharacterLength(text), 1));
        text.remove_prefix(character.size());
        if (!NeedsEscape(character)) {
            safe += character;
            continue;
        }
        for (const char escaped : character) {
            const auto byte = static_cast<unsigned char>(escaped);
            safe += "\\x";
            safe += kHexDigits[byte >> 4];
            safe += kHexDigits[byte & 0x0F];
        }
    }
    return safe;
}
