// SPDX-License-Identifier: MIT
// The platform's own words for one of its error numbers (errno on Linux, GetLastError()
// on Windows), for the descriptions of CFileException.
#pragma once

#include <string>

std::string OsErrorText(int osError);
