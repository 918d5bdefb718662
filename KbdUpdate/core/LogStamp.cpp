#include "LogStamp.h"

#include <stdexcept>

std::string FormatLogStamp(std::time_t now) {
    std::tm local{};
    if (!localtime_r(&now, &local))
        throw std::invalid_argument("The local time of the log entry cannot be determined.");
    char buffer[128];
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%H:%M:%S: ", &local);
    return std::string(buffer, length);
}
