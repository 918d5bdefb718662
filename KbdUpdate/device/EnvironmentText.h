// SPDX-License-Identifier: MIT
// An environment variable's value as the program's 8-bit text (UTF-8): on Windows the
// narrow environment is in the ANSI code page, and a path in it would name another file.
#pragma once

#include <optional>
#include <string>

// Nothing when the variable is unset.
std::optional<std::string> EnvironmentText(const char* name);
