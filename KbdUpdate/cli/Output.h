// SPDX-License-Identifier: MIT
// What a run prints: the values as "Name: value" lines on stdout and the error on
// stderr, or with --json exactly one JSON object on stdout.
#pragma once

#include "cli/RunResult.h"

#include <string>

// The error on stderr, unless it is there already.
void PrintError(const RunResult& result);
// The volumes list found, or the five values once the mailbox was opened.
void PrintText(const RunResult& result);
// The JSON object, on one line.
std::string JsonText(const RunResult& result);
