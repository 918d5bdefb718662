// SPDX-License-Identifier: MIT
#include "cli/TerminalText.h"

namespace {

bool NeedsEscape(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F || byte == '\\';
}

} // namespace

std::string TerminalText(std::string_view text) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string safe;
    safe.reserve(text.size());
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (!NeedsEscape(byte)) {
            safe += character;
            continue;
        }
        safe += "\\x";
        safe += kHexDigits[byte >> 4];
        safe += kHexDigits[byte & 0x0F];
    }
    return safe;
}
