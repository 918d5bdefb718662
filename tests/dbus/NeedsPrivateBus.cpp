// SPDX-License-Identifier: MIT
#include "NeedsPrivateBus.h"

#include <cstdlib>
#include <string_view>

void RequirePrivateBus() {
    const std::string missing = PrivateSystemBus::Missing();
    if (missing.empty())
        return;
    const char* ci = std::getenv("CI");
    // Any other value, such as CI=1, skips.
    if (ci && std::string_view(ci) == "true")
        GTEST_FAIL() << missing << " (CI=true: the D-Bus tests may not be skipped)";
    GTEST_SKIP() << missing;
}

void NeedsPrivateBus::SetUp() {
    RequirePrivateBus();
    // The macros in RequirePrivateBus return from that function only, so its outcome is checked
    // here before a bus starts.
    if (!IsSkipped() && !HasFailure())
        bus.emplace();
}
