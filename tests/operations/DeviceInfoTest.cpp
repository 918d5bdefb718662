/*
 * Checks how the window reads address, capacity and three module versions from the keyboard, shows
 * them and caches the first two. Tests change the scripted keyboard's fields or failure sets, call
 * RefreshDeviceInfo or ClearDeviceInfo, and then compare fields, caches, log and written blocks.
 * The state that links one refresh to the next is the cached address, which the next address
 * request carries. One test needs caches that no code has written yet and therefore runs in a
 * process of its own.
 */
#include "DeviceInfo.h"
#include "CFile.h"
#include "KestaKeyboardUpdateDlg.h"
#include "WindowProbe.h"
#include "ScriptedKeyboard.h"
#include "resource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// What the scripted keyboard reports, as the five fields show it.
const std::vector<QString> kShown{"KBD01", "1200", "1.0.12", "2.3.4", "3.0.1"};

// The window and the keyboard are members, so they exist before SetUp runs; the caches are zeroed
// after that but before the test's first refresh.
class RefreshDeviceInfo : public testing::Test {
protected:
    // The caches live for the whole run; each test starts from a fresh program's.
    void SetUp() override {
        g_address = {};
        g_batteryCapacity = 0;
    }

    QString Field(int id) const { return FieldText(dlg, id); }
    // Address, capacity, main, bootloader and updater version, as shown.
    std::vector<QString> Fields() const {
        return {Field(IDC_ADDRESS), Field(IDC_BATTERY), Field(IDC_FW_VERSION),
                Field(IDC_BOOT_VERSION), Field(IDC_UPDATER_VERSION)};
    }

    CKestaKeyboardUpdateDlg dlg;
    ScriptedKeyboard keyboard;
};

// The address request carries zeros because the cache is still empty when it is sent. The 120
// units read back appear as 1200 in the field.
TEST_F(RefreshDeviceInfo, AllFiveExchangesFillTheFieldsAndCaches) {
    dlg.RefreshDeviceInfo();

    EXPECT_EQ(keyboard.Written(), RefreshBlocks(Address{}));
    EXPECT_EQ(Fields(), kShown);
    EXPECT_EQ(g_address, keyboard.address);
    EXPECT_EQ(g_batteryCapacity, 120);
    EXPECT_THAT(LogMessages(dlg), IsEmpty());
}

// The first refresh supplies old values, and the keyboard then changes, so a value that slipped
// through would show as NEW02 or 70. Failed address and capacity exchanges leave no log line; only
// the modules do.
TEST_F(RefreshDeviceInfo, EveryWriteFailingKeepsFieldsAndLogsTheThreeModulesInOrder) {
    dlg.RefreshDeviceInfo();
    keyboard.failingWrites = {CMD_GET_ADDRESS, CMD_GET_BATTERY_CAPACITY, CMD_GET_MODULE_INFO};
    keyboard.address = {'N', 'E', 'W', '0', '2'};
    keyboard.capacityUnits = 7;

    dlg.RefreshDeviceInfo();

    EXPECT_EQ(Fields(), kShown);
    EXPECT_EQ(g_address, (Address{'K', 'B', 'D', '0', '1'}));
    EXPECT_EQ(g_batteryCapacity, 120);
    EXPECT_THAT(LogMessages(dlg), ElementsAre("ERROR! Reading main module version failed!",
                                              "ERROR! Reading bootloader module version failed!",
                                              "ERROR! Reading update module version failed!"));
}

// The cache starts at 42 so that the final 120 can only come from the first refresh. Clearing
// before the second one tells a field left empty from one that kept its old text.
TEST_F(RefreshDeviceInfo, OnlyTheCapacityReadFailingAfterClearLeavesThatFieldEmpty) {
    g_batteryCapacity = 42;
    dlg.RefreshDeviceInfo();
    dlg.ClearDeviceInfo();
    keyboard.failingReads = {CMD_GET_BATTERY_CAPACITY};

    dlg.RefreshDeviceInfo();

    EXPECT_EQ(Fields(), (std::vector<QString>{"KBD01", "", "1.0.12", "2.3.4", "3.0.1"}));
    EXPECT_EQ(g_batteryCapacity, 120) << "the failed read keeps the earlier cache";
    EXPECT_THAT(LogMessages(dlg), IsEmpty());
}

// The reply itself succeeds, but its tag belongs to another module, so 9.9.9 must not be shown.
// The field keeps its earlier version, and the other two modules are still read without an error.
TEST_F(RefreshDeviceInfo, MainModuleAnsweringWithTheBootloaderTagIsAMainModuleFailure) {
    dlg.RefreshDeviceInfo();
    keyboard.modules[MODULE_MAIN] = {"ORVKBBOOT0", {9, 9, 9}};

    dlg.RefreshDeviceInfo();

    EXPECT_EQ(Field(IDC_FW_VERSION), "1.0.12");
    EXPECT_EQ(Field(IDC_BOOT_VERSION), "2.3.4");
    EXPECT_THAT(LogMessages(dlg), ElementsAre("ERROR! Reading main module version failed!"));
}

TEST_F(RefreshDeviceInfo, AddressWithAZeroByteShowsTheBytesBeforeItAndIsSentWhole) {
    keyboard.address = {'A', 'B', 0, 'D', 'E'};

    dlg.RefreshDeviceInfo();
    EXPECT_EQ(Field(IDC_ADDRESS), "AB");
    EXPECT_EQ(g_address, keyboard.address);

    dlg.RefreshDeviceInfo();
    ASSERT_EQ(keyboard.Written().size(), 10u);
    // Each refresh writes five blocks, so index 5 is the second refresh's address request. It must
    // carry all five bytes, including those after the zero that the field does not show.
    EXPECT_EQ(keyboard.Written()[5], RefreshBlocks(keyboard.address)[0]);
}

// The top values would turn negative if read as signed: 255 would show as -10 and 65535 as -1. The
// mixed version also checks that the three numbers keep their places.
TEST_F(RefreshDeviceInfo, NumbersAreUnsigned) {
    keyboard.capacityUnits = 255;
    keyboard.modules[MODULE_MAIN].version = {0, 0, 0};
    keyboard.modules[MODULE_BOOTLOADER].version = {65535, 65535, 65535};
    keyboard.modules[MODULE_UPDATE].version = {1, 65535, 0};

    dlg.RefreshDeviceInfo();

    EXPECT_EQ(Fields(),
              (std::vector<QString>{"KBD01", "2550", "0.0.0", "65535.65535.65535", "1.65535.0"}));
}

// Clearing empties the fields but not the cache, so the request still holds KBD01 in bytes 2 to 6
// although the keyboard now has another address. The reply then replaces it.
TEST_F(RefreshDeviceInfo, AfterClearTheAddressRequestCarriesTheAddressReadBefore) {
    dlg.RefreshDeviceInfo();
    dlg.ClearDeviceInfo();
    keyboard.address = {'O', 'T', 'H', 'E', 'R'};

    dlg.RefreshDeviceInfo();

    ASSERT_EQ(keyboard.Written().size(), 10u);
    const CommandBlock& request = keyboard.Written()[5];
    EXPECT_EQ(CodeOf(request), CMD_GET_ADDRESS);
    EXPECT_EQ(std::string(request.bytes.begin() + 2, request.bytes.begin() + 7), "KBD01");
    EXPECT_EQ(Field(IDC_ADDRESS), "OTHER");
}

// Sends the first refresh of a process and reports whether its address request
// carried zeros. The window and the keyboard are gone before the process exits.
bool FirstAddressRequestCarriesZeros() {
    CKestaKeyboardUpdateDlg dlg;
    ScriptedKeyboard keyboard;
    dlg.RefreshDeviceInfo();
    // With nothing written, at(0) throws instead of reading outside the vector.
    const CommandBlock& request = keyboard.Written().at(0);
    return CodeOf(request) == CMD_GET_ADDRESS &&
           std::all_of(request.bytes.begin() + 2, request.bytes.begin() + 7,
                       [](std::uint8_t b) { return b == 0; });
}

// Earlier tests in this process may have filled the caches, and the fixture would zero them
// itself, hiding what the program starts with. The "threadsafe" style runs the executable again
// for the child instead of continuing from a fork, so the globals there hold their initial values.
// The result comes back as the exit code, 0 for zeros.
TEST(DeviceInfoCaches, TheFirstAddressRequestOfTheProgramCarriesZeros) {
    // A fresh process: nothing has written the caches yet. The child ends at once,
    // without the application's teardown, so a leak check there would only report
    // what that teardown frees; the whole run's check stays with the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(FirstAddressRequestCarriesZeros() ? 0 : 1), testing::ExitedWithCode(0),
                "");
}

TEST_F(RefreshDeviceInfo, ClearEmptiesTheFiveFieldsAndKeepsTheCaches) {
    dlg.RefreshDeviceInfo();

    dlg.ClearDeviceInfo();

    // A vector of five default strings, so every field must be empty. The five blocks counted next
    // all stem from the refresh.
    EXPECT_EQ(Fields(), std::vector<QString>(5));
    EXPECT_EQ(keyboard.Written().size(), 5u) << "clearing sends nothing";
    EXPECT_EQ(g_address, keyboard.address);
    EXPECT_EQ(g_batteryCapacity, 120);
}

// The write is recorded before its read throws, hence two blocks: address and capacity. What was
// read before the error stays on show, and the exception reaches the caller without a log line.
TEST_F(RefreshDeviceInfo, ADeviceErrorDuringAReadEndsTheRefreshThere) {
    keyboard.throwingReads = {CMD_GET_BATTERY_CAPACITY};

    EXPECT_THROW(dlg.RefreshDeviceInfo(), CFileException);

    ASSERT_EQ(keyboard.Written().size(), 2u) << "no module exchange after the error";
    EXPECT_EQ(CodeOf(keyboard.Written()[1]), CMD_GET_BATTERY_CAPACITY);
    EXPECT_EQ(Field(IDC_ADDRESS), "KBD01");
    EXPECT_EQ(Field(IDC_BATTERY), "");
    EXPECT_THAT(LogMessages(dlg), IsEmpty());
}

} // namespace
