// SPDX-License-Identifier: MIT
// The commands: each runs the core's operations in the order the window's buttons run
// them.
#pragma once

#include "cli/CommandLine.h"
#include "cli/RunResult.h"

RunResult Run(const Invocation& invocation);
