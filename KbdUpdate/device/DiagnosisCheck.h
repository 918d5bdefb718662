// SPDX-License-Identifier: MIT
// One finding of a diagnosis: what was checked, what was found and, where something
// is wrong, what to do about it.
#pragma once

#include <optional>
#include <string>

struct DiagnosisCheck {
    std::string check; // a short name, e.g. "mount"
    bool ok = false;
    std::string found;
    std::optional<std::string> hint; // none where nothing is wrong
};
