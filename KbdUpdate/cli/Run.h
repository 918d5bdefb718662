// The commands: each runs the core's operations in the order the window's buttons run
// them.
#pragma once

#include "CommandLine.h"
#include "RunResult.h"

RunResult Run(const Invocation& invocation);
