// SPDX-License-Identifier: MIT
// Windows: the wide environment, converted.
#include "device/EnvironmentText.h"

#include "device/windows/WideText.h"

#include <cstdlib>

std::optional<std::string> EnvironmentText(const char* name) {
    const wchar_t* value = _wgetenv(WideFromUtf8(name).c_str());
    if (!value)
        return std::nullopt;
    return Utf8FromWide(value);
}
