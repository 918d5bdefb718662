// SPDX-License-Identifier: MIT
#include "cli/Arguments.h"

// Copies argv unchanged, the program name included, giving argc strings.
std::vector<std::string> Utf8Arguments(int argc, char* argv[]) {
    return std::vector<std::string>(argv, argv + argc);
}
