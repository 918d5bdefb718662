// SPDX-License-Identifier: MIT
// Linux: a terminal shows UTF-8 as the user's locale says.
#include "cli/ConsoleText.h"

void WriteText(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}
