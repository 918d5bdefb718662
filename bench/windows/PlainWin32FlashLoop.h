// SPDX-License-Identifier: MIT
// The baseline the Windows flash benchmarks compare against: the blocks of an update
// written with the system's calls alone, as a program of the platform's own would.
#pragma once

#include "protocol/FlashImage.h"

#include <string>

// Opens the mailbox as the program does (CreateFileW, read-write, share mode 0,
// FILE_FLAG_NO_BUFFERING), takes one sector-aligned buffer, and sends the blocks an
// update sends once the image is in memory: the write-enable, then the erase and every
// page in its order, each with SetFilePointer to 0 and WriteFile, nothing else.
// Returns the seconds from the erase to the last page. Throws std::runtime_error.
double PlainWin32FlashLoopSeconds(const std::wstring& mailboxPath, const FlashImage& image);
