// SPDX-License-Identifier: MIT
// The summary statistic of the benchmarks' rounds.
#pragma once

#include <vector>

// The middle value; of an even count, the mean of the two middle ones.
double Median(std::vector<double> values);
