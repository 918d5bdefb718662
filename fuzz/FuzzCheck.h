// SPDX-License-Identifier: MIT
// The fuzz targets' own check: a failed expectation is a finding, so it stops the run
// where libFuzzer sees it and keeps the input.
#pragma once

#include <string_view>

// Prints what went wrong and aborts when condition is false.
void Require(bool condition, std::string_view what);
