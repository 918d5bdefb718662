// SPDX-License-Identifier: MIT
// kesta-keyboard doctor: the core's diagnosis, with the exit status `info` would have
// ended with.
#pragma once

#include "cli/CommandLine.h"
#include "cli/RunResult.h"

RunResult RunDoctor(const Invocation& invocation);
