// SPDX-License-Identifier: MIT
// The baseline the flash benchmarks compare against, and their summary statistic.
#pragma once

#include "protocol/FlashImage.h"

#include <string>
#include <vector>

// The blocks an update sends once the image is in memory (the write-enable, then the
// erase and every page in its order), each written at offset 0 of the mailbox with
// O_DIRECT and nothing else. Returns the seconds from the erase to the last page.
double PlainFlashLoopSeconds(const std::string& mailboxPath, const FlashImage& image);

double Median(std::vector<double> values);
