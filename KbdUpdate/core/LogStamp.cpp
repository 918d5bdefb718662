// SPDX-License-Identifier: MIT
#include "core/LogStamp.h"

#include <stdexcept>

namespace {

// The reentrant localtime of each platform: localtime_r on POSIX, localtime_s (with
// its arguments the other way round) on Windows.
bool ToLocalTime(std::time_t now, std::tm& local) {
#ifdef _WIN32
    return localtime_s(&local, &now) == 0;
#else
    return localtime_r(&now, &local) != nullptr;
#endif
}

} // namespace

std::string FormatLogStamp(std::time_t now) {
    std::tm local{};
    if (!ToLocalTime(now, local))
        throw std::invalid_argument("The local time of the log entry cannot be determined.");
    char buffer[128];
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%H:%M:%S: ", &local);
    return std::string(buffer, length);
}
