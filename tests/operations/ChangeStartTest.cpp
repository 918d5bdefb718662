// What the Change boxes start from: the caches, which hold zeros until a read.
#include "ChangeHandlerRun.h"
#include "resource.h"

#include <gtest/gtest.h>

namespace {

// One state of the caches and the refusal it leads to. The refusal is written in the "[caption]
// text" form that RunChange gives a message box.
struct StartCase {
    const char* name;
    ChangeHandler handler;
    int fieldId;
    Address cachedAddress;
    std::uint8_t cachedCapacityUnits;
    const char* initialValue;
    std::string refusal;
};

class ChangeStart : public testing::TestWithParam<StartCase> {};

TEST_P(ChangeStart, EnterOnTheInitialValueGivesTheRefusal) {
    const StartCase& c = GetParam();
    // Return is pressed without typing, so the handler receives exactly the text the box came up
    // with.
    const ChangeRun run = RunChange({.handler = c.handler,
                                     .fieldId = c.fieldId,
                                     .inputAnswer = ModalBoxes::PressKey(Qt::Key_Return),
                                     .cachedAddress = c.cachedAddress,
                                     .cachedCapacityUnits = c.cachedCapacityUnits});

    EXPECT_EQ(run.initialValue, c.initialValue);
    EXPECT_EQ(run.seen, std::vector<std::string>{c.refusal});
    // The refusal comes before the write-enable, so not a single block may go out.
    EXPECT_TRUE(run.sent.empty());
}

// Five zero bytes give an empty text. With a zero as third byte the text ends at "AB", two
// characters instead of five. A capacity of 0 shows as "0", below the minimum of 10. All three are
// therefore refused if confirmed unchanged.
INSTANTIATE_TEST_SUITE_P(
    Caches, ChangeStart,
    testing::Values(
        StartCase{"NoAddressReadYet", &CKestaKeyboardUpdateDlg::OnBnClickedChangeAddress,
                  IDC_ADDRESS, Address{}, 0, "", "[Error] Required address length: 5 characters!"},
        StartCase{"AddressWithAZeroByte", &CKestaKeyboardUpdateDlg::OnBnClickedChangeAddress,
                  IDC_ADDRESS, Address{'A', 'B', 0, 'D', 'E'}, 0, "AB",
                  "[Error] Required address length: 5 characters!"},
        StartCase{"NoCapacityReadYet", &CKestaKeyboardUpdateDlg::OnBnClickedChangeBattery,
                  IDC_BATTERY, Address{}, 0, "0", "[Error] Required values: 10 - 2550"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
