// SPDX-License-Identifier: MIT
// Doctor's line on sleep and shutdown: what logind (a mock on the private bus) would
// hold off during a flash, asked without keeping anything held.

#include "Inhibitors.h"
#include "NeedsPrivateBus.h"
#include "device/VolumeDiagnosis.h"

namespace {

constexpr char kLogind[] = "org.freedesktop.login1";
constexpr char kGranting[] = KESTA_DBUS_TEMPLATES "/logind_granting.py";

struct FlashHoldCase {
    const char* name;
    const char* templateName; // a stock template or a file of tests/dbus; none: no logind
    const char* parameters;   // the template's, a JSON object
    bool ok;
    const char* found;
};

void PrintTo(const FlashHoldCase& flashHold, std::ostream* out) {
    *out << flashHold.name;
}

class FlashHoldCheckTest : public NeedsPrivateBus,
                           public ::testing::WithParamInterface<FlashHoldCase> {};

TEST_P(FlashHoldCheckTest, SaysWhatLogindWouldHoldOff) {
    if (GetParam().templateName)
        bus->StartMock(kLogind, GetParam().templateName, GetParam().parameters);

    const DiagnosisCheck check = DiagnoseFlashHold();

    EXPECT_EQ(check.check, "sleep and shutdown");
    EXPECT_EQ(check.ok, GetParam().ok);
    EXPECT_EQ(check.found, GetParam().found);
    EXPECT_EQ(check.hint.has_value(), !GetParam().ok);
    // Asking holds nothing afterwards.
    if (GetParam().templateName) {
        EXPECT_EQ(ListInhibitorsOnceDropsAreSeen(), std::vector<Inhibitor>{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Logind, FlashHoldCheckTest,
    ::testing::Values(FlashHoldCase{"SleepAndShutdown", "logind", "{}", true,
                                    "logind holds off sleep and shutdown during a flash"},
                      // logind may grant a session that is not active at its seat less.
                      FlashHoldCase{"SleepAlone", kGranting, R"({"granted": ["sleep"]})", false,
                                    "logind holds off sleep during a flash, but not shutdown"},
                      FlashHoldCase{"ShutdownAlone", kGranting,
                                    R"({"granted": ["shutdown", "idle"]})", false,
                                    "logind holds off shutdown during a flash, but not sleep"},
                      FlashHoldCase{"Neither", kGranting, R"({"granted": []})", false,
                                    "logind does not hold off sleep or shutdown for this session"},
                      FlashHoldCase{"NoLogind", nullptr, "{}", false,
                                    "logind does not hold off sleep or shutdown for this session"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
