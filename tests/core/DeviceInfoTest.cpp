// SPDX-License-Identifier: MIT
// The refresh and the clearing of the five fields, against the simulator's keyboard
// model, without a window.
#include "core/DeviceInfo.h"
#include "ExpectedBlocks.h"
#include "ModelKeyboard.h"
#include "ModuleInfo.h"
#include "OperationsTest.h"
#include "RecordingReport.h"
#include "core/Connection.h"
#include "device/CFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <span>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// What the keyboard reports, as the five fields show it.
const std::vector<std::string> kShown{"KBD01", "1200", "1.0.12", "2.3.4", "3.0.1"};

class RefreshDeviceInfoTest : public testing::Test {
protected:
    // The caches live for the whole run; each test starts from a fresh program's.
    void SetUp() override { ResetCaches(); }

    std::string Field(InfoField field) const { return FieldText(report, field); }
    std::vector<std::string> Fields() const { return ::Fields(report); }

    RecordingReport report;
    ModelKeyboard keyboard{TestKeyboard()};
};

TEST_F(RefreshDeviceInfoTest, AllFiveExchangesFillTheFieldsAndCaches) {
    RefreshDeviceInfo(report);

    EXPECT_EQ(keyboard.Written(), RefreshBlocks(Address{}));
    EXPECT_EQ(Fields(), kShown);
    EXPECT_EQ(g_address, keyboard.Model().CurrentAddress());
    EXPECT_EQ(g_batteryCapacity, 120);
    EXPECT_THAT(report.log, IsEmpty());
    EXPECT_THAT(report.seen, IsEmpty()) << "no box either";
}

// What the refresh returns is what its caller decides by: which values came, and
// the capacity as a number.
TEST_F(RefreshDeviceInfoTest, ReturnsWhichValuesWereReadAndTheirValues) {
    const DeviceInfoRead all = RefreshDeviceInfo(report);
    EXPECT_EQ(all.address, keyboard.Model().CurrentAddress());
    EXPECT_EQ(all.batteryCapacityMah, 1200);
    EXPECT_THAT(all.moduleVersions, ElementsAre("1.0.12", "2.3.4", "3.0.1"));
    EXPECT_TRUE(all.Complete());
    EXPECT_EQ(all.FirstUnreadModule(), nullptr);

    keyboard.SetCapacityUnits(255);
    keyboard.failingReads = {CMD_GET_ADDRESS};
    const DeviceInfoRead noAddress = RefreshDeviceInfo(report);
    EXPECT_EQ(noAddress.address, std::nullopt);
    EXPECT_EQ(noAddress.batteryCapacityMah, 2550);
    EXPECT_EQ(noAddress.FirstUnread(), InfoField::address);
    EXPECT_EQ(noAddress.FirstUnreadModule(), nullptr);

    keyboard.failingReads = {CMD_GET_MODULE_INFO};
    const DeviceInfoRead noModules = RefreshDeviceInfo(report);
    EXPECT_THAT(noModules.moduleVersions, ElementsAre(std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(noModules.FirstUnread(), InfoField::firmwareVersion);
    ASSERT_NE(noModules.FirstUnreadModule(), nullptr);
    EXPECT_EQ(noModules.FirstUnreadModule()->failureLine,
              "ERROR! Reading main module version failed!");
}

TEST_F(RefreshDeviceInfoTest, EveryWriteFailingKeepsFieldsAndLogsTheThreeModulesInOrder) {
    RefreshDeviceInfo(report);
    keyboard.failingWrites = {CMD_GET_ADDRESS, CMD_GET_BATTERY_CAPACITY, CMD_GET_MODULE_INFO};
    keyboard.SetAddress({'N', 'E', 'W', '0', '2'});
    keyboard.SetCapacityUnits(7);

    RefreshDeviceInfo(report);

    EXPECT_EQ(Fields(), kShown);
    EXPECT_EQ(g_address, (Address{'K', 'B', 'D', '0', '1'}));
    EXPECT_EQ(g_batteryCapacity, 120);
    EXPECT_THAT(report.log, ElementsAre("ERROR! Reading main module version failed!",
                                        "ERROR! Reading bootloader module version failed!",
                                        "ERROR! Reading update module version failed!"));
    EXPECT_EQ(keyboard.Reads(), 5u) << "only the first refresh read anything";
}

TEST_F(RefreshDeviceInfoTest, OnlyTheCapacityReadFailingAfterClearLeavesThatFieldEmpty) {
    g_batteryCapacity = 42;
    RefreshDeviceInfo(report);
    ClearDeviceInfo(report);
    keyboard.failingReads = {CMD_GET_BATTERY_CAPACITY};

    RefreshDeviceInfo(report);

    EXPECT_EQ(Fields(), (std::vector<std::string>{"KBD01", "", "1.0.12", "2.3.4", "3.0.1"}));
    EXPECT_EQ(g_batteryCapacity, 120) << "the failed read keeps the earlier cache";
    EXPECT_THAT(report.log, IsEmpty());
}

// The model's main module takes the header of the pages written last: a main module
// written with the bootloader's tag answers with that tag.
TEST_F(RefreshDeviceInfoTest, MainModuleAnsweringWithTheBootloaderTagIsAMainModuleFailure) {
    RefreshDeviceInfo(report);
    keyboard.InstallMainModule("ORVKBBOOT0", {9, 9, 9});

    RefreshDeviceInfo(report);

    EXPECT_EQ(Field(InfoField::firmwareVersion), "1.0.12");
    EXPECT_EQ(Field(InfoField::bootloaderVersion), "2.3.4");
    EXPECT_THAT(report.log, ElementsAre("ERROR! Reading main module version failed!"));
}

// The model's bootloader cannot be rewritten: its reply is corrupted on the way back.
TEST_F(RefreshDeviceInfoTest, BootloaderReplyCarryingTheMainTagIsABootloaderFailure) {
    RefreshDeviceInfo(report);
    keyboard.alterReply = [](std::size_t, std::uint16_t requestCode, CommandBlock& reply) {
        if (requestCode == CMD_GET_MODULE_INFO && ModuleInfoReply(reply).TagEquals("ORVKBBOOT0"))
            WriteModuleHeader(std::span(reply.bytes).first(kPageSize), "DEVEDIDED", {9, 9, 9});
    };

    RefreshDeviceInfo(report);

    EXPECT_EQ(Fields(), kShown);
    EXPECT_THAT(report.log, ElementsAre("ERROR! Reading bootloader module version failed!"));
}

TEST_F(RefreshDeviceInfoTest, AddressWithAZeroByteShowsTheBytesBeforeItAndIsSentWhole) {
    const Address withZero{'A', 'B', 0, 'D', 'E'};
    keyboard.SetAddress(withZero);

    RefreshDeviceInfo(report);
    EXPECT_EQ(Field(InfoField::address), "AB");
    EXPECT_EQ(g_address, withZero);

    RefreshDeviceInfo(report);
    ASSERT_EQ(keyboard.Written().size(), 10u);
    EXPECT_EQ(keyboard.Written()[5], RefreshBlocks(withZero)[0]);
}

TEST(RefreshDeviceInfoNumbers, NumbersAreUnsigned) {
    ResetCaches();
    KeyboardSettings settings = TestKeyboard();
    settings.capacityUnits = 255;
    settings.mainVersion = {0, 0, 0};
    settings.bootloaderVersion = {65535, 65535, 65535};
    settings.updateVersion = {1, 65535, 0};
    ModelKeyboard keyboard(settings);
    RecordingReport report;

    RefreshDeviceInfo(report);

    EXPECT_EQ(Fields(report), (std::vector<std::string>{"KBD01", "2550", "0.0.0",
                                                        "65535.65535.65535", "1.65535.0"}));
}

TEST_F(RefreshDeviceInfoTest, AfterClearTheAddressRequestCarriesTheAddressReadBefore) {
    RefreshDeviceInfo(report);
    ClearDeviceInfo(report);
    keyboard.SetAddress({'O', 'T', 'H', 'E', 'R'});

    RefreshDeviceInfo(report);

    ASSERT_EQ(keyboard.Written().size(), 10u);
    const CommandBlock& request = keyboard.Written()[5];
    EXPECT_EQ(CodeOf(request), CMD_GET_ADDRESS);
    EXPECT_EQ(std::string(request.bytes.begin() + 2, request.bytes.begin() + 7), "KBD01");
    EXPECT_EQ(Field(InfoField::address), "OTHER");
}

// Sends the first refresh of a process and reports whether its address request
// carried zeros.
bool FirstAddressRequestCarriesZeros() {
    ModelKeyboard keyboard(TestKeyboard());
    RecordingReport report;
    RefreshDeviceInfo(report);
    const CommandBlock& request = keyboard.Written().at(0);
    return CodeOf(request) == CMD_GET_ADDRESS &&
           std::all_of(request.bytes.begin() + 2, request.bytes.begin() + 7,
                       [](std::uint8_t b) { return b == 0; });
}

TEST(DeviceInfoCaches, TheFirstAddressRequestOfTheProgramCarriesZeros) {
    // A fresh process: nothing has written the caches yet. The child ends at once,
    // without the program's teardown, so a leak check there would only report what
    // that teardown frees; the whole run's check stays with the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(FirstAddressRequestCarriesZeros() ? 0 : 1), testing::ExitedWithCode(0),
                "");
}

TEST_F(RefreshDeviceInfoTest, ClearEmptiesTheFiveFieldsAndKeepsTheCaches) {
    RefreshDeviceInfo(report);

    ClearDeviceInfo(report);

    EXPECT_EQ(Fields(), std::vector<std::string>(5));
    EXPECT_EQ(report.fields.size(), 5u) << "every field is shown empty";
    EXPECT_EQ(keyboard.Written().size(), 5u) << "clearing sends nothing";
    EXPECT_EQ(g_address, keyboard.Model().CurrentAddress());
    EXPECT_EQ(g_batteryCapacity, 120);
}

TEST_F(RefreshDeviceInfoTest, ADeviceErrorDuringAReadEndsTheRefreshThere) {
    keyboard.throwingReads = {CMD_GET_BATTERY_CAPACITY};

    EXPECT_THROW(RefreshDeviceInfo(report), CFileException);

    ASSERT_EQ(keyboard.Written().size(), 2u) << "no module exchange after the error";
    EXPECT_EQ(CodeOf(keyboard.Written()[1]), CMD_GET_BATTERY_CAPACITY);
    EXPECT_EQ(Field(InfoField::address), "KBD01");
    EXPECT_EQ(Field(InfoField::batteryCapacity), "");
    EXPECT_THAT(report.log, IsEmpty());
}

// Disconnect with the mailbox already closed: nothing sent, the fields emptied, the
// caches kept for the next connection.
TEST_F(RefreshDeviceInfoTest, DisconnectSendsNothingEmptiesTheFieldsAndKeepsTheCaches) {
    RefreshDeviceInfo(report);
    g_bConnected = true;
    report.connected = true;

    Disconnect(report);

    EXPECT_FALSE(g_bConnected);
    EXPECT_FALSE(report.connected);
    EXPECT_EQ(Fields(), std::vector<std::string>(5));
    EXPECT_EQ(keyboard.Written().size(), 5u) << "disconnecting sends nothing";
    EXPECT_THAT(report.seen, ElementsAre("Disconnected."));
    EXPECT_EQ(g_address, kKeyboardAddress);
    EXPECT_EQ(g_batteryCapacity, kKeyboardCapacityUnits);
}

} // namespace
