// SPDX-License-Identifier: MIT
// Linux: the environment's bytes are the text.
#include "device/EnvironmentText.h"

#include <cstdlib>

std::optional<std::string> EnvironmentText(const char* name) {
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}
