// SPDX-License-Identifier: MIT
#include "device/NearMissLabel.h"

#include "device/DriveDiscovery.h"

#include <cctype>
#include <vector>

namespace {

// A label cut shorter than this is taken as another name, not as the keyboard's cut off.
constexpr std::size_t kShortestCutOff = 6;

} // namespace

// Strips blanks and raises the case, noting which was needed, then accepts only the keyboard's
// name or a long enough beginning of it. "Vuzo devo" becomes VUZODEVO and yields "in another case
// and with blanks and cut off after 8 characters".
std::optional<std::string> NearMissOf(std::string_view label) {
    const std::string_view keyboard = kKeyboardVolumeLabel;
    if (label == keyboard)
        return std::nullopt;
    std::string squeezed;
    bool blanks = false;
    bool otherCase = false;
    for (const char c : label) {
        // The ctype functions are undefined for negative values, which a plain char can hold for
        // non-ASCII bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isspace(byte)) {
            blanks = true;
            continue;
        }
        const char upper = static_cast<char>(std::toupper(byte));
        otherCase = otherCase || upper != c;
        squeezed += upper;
    }
    std::vector<std::string> ways;
    if (otherCase)
        ways.emplace_back("in another case");
    if (blanks)
        ways.emplace_back("with blanks");
    if (squeezed != keyboard) {
        // Five characters are too few, and a longer name such as VUZODEVODOZ1 is no beginning of
        // the keyboard's.
        if (squeezed.size() < kShortestCutOff || !keyboard.starts_with(squeezed))
            return std::nullopt;
        ways.push_back("cut off after " + std::to_string(squeezed.size()) + " characters");
    }
    std::string text;
    for (const std::string& way : ways)
        text += (text.empty() ? "" : " and ") + way;
    return text;
}
