// SPDX-License-Identifier: MIT
// The baseline the Linux flash benchmarks compare against.
#pragma once

#include "protocol/FlashImage.h"

#include <string>

// The blocks an update sends once the image is in memory (the write-enable, then the
// erase and every page in its order), each written at offset 0 of the mailbox with
// O_DIRECT and nothing else. Returns the seconds from the erase to the last page.
double PlainFlashLoopSeconds(const std::string& mailboxPath, const FlashImage& image);
