// SPDX-License-Identifier: MIT
// What the Change boxes start from: the caches, which hold zeros until a read. The
// box shows the cached text up to its first zero byte and hands that back when
// confirmed unchanged (tests/ui/ChangeBoxTest.cpp runs it through the window).
#include "ChangeRun.h"
#include "ModelKeyboard.h"
#include "OperationsTest.h"
#include "core/Changes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

namespace {

struct StartCase {
    const char* name;
    ChangeFunction change;
    Address cachedAddress;
    std::uint8_t cachedCapacityUnits;
    std::string (*entryFromCache)();
    // What the box shows of it, and hands back on Enter.
    const char* initialValue;
    std::string refusal;
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

class ChangeStart : public testing::TestWithParam<StartCase> {};

TEST_P(ChangeStart, TheInitialValueConfirmedGivesTheRefusal) {
    const StartCase& c = GetParam();
    g_address = c.cachedAddress;
    g_batteryCapacity = c.cachedCapacityUnits;
    ModelKeyboard keyboard(TestKeyboard());
    RecordingReport report;

    const std::string cached = c.entryFromCache();
    const std::string shown(cached.c_str(), std::strlen(cached.c_str()));
    EXPECT_EQ(shown, c.initialValue);
    c.change(shown, report);

    EXPECT_EQ(report.seen, std::vector<std::string>{c.refusal});
    EXPECT_EQ(report.boxKinds, std::vector<BoxKind>{BoxKind::refusal});
    EXPECT_TRUE(keyboard.Written().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Caches, ChangeStart,
    testing::Values(StartCase{"NoAddressReadYet", ChangeAddress, Address{}, 0,
                              AddressEntryFromCache, "",
                              "[Error] Required address length: 5 characters!"},
                    StartCase{"AddressWithAZeroByte", ChangeAddress, Address{'A', 'B', 0, 'D', 'E'},
                              0, AddressEntryFromCache, "AB",
                              "[Error] Required address length: 5 characters!"},
                    StartCase{"NoCapacityReadYet", ChangeBatteryCapacity, Address{}, 0,
                              CapacityEntryFromCache, "0", "[Error] Required values: 10 - 2550"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
