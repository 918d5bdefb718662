#include "NeedsPrivateBus.h"

#include <cstdlib>
#include <string_view>

bool RunningInCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

void NeedsPrivateBus::SetUp() {
    const std::string missing = PrivateSystemBus::Missing();
    if (!missing.empty()) {
        if (RunningInCi())
            GTEST_FAIL() << missing << " (CI=true: the D-Bus tests may not be skipped)";
        GTEST_SKIP() << missing;
    }
    bus.emplace();
}
