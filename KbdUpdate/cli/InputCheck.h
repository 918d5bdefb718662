// SPDX-License-Identifier: MIT
// The argument of a change, checked before the mailbox is opened: a refused one never
// reaches the keyboard.
#pragma once

#include "cli/CommandLine.h"

#include <optional>
#include <string>

// Why the invocation's argument is refused, in the words the window uses where it has
// them; nullopt when it may go to the keyboard.
std::optional<std::string> RefuseInput(const Invocation& invocation);
