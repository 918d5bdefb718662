// SPDX-License-Identifier: MIT
// The computer is kept awake and running from the erase to the last page of a firmware
// update: a logind inhibitor of sleep, shutdown, idle and the lid switch, asked of a
// mock logind on a private bus as each block goes out.

#include "Inhibitors.h"
#include "ModelKeyboard.h"
#include "NeedsPrivateBus.h"
#include "RecordingReport.h"
#include "ScopedEnvironment.h"
#include "core/FirmwareUpdate.h"
#include "device/CFile.h"

#include <algorithm>
#include <span>
#include <vector>

namespace {

constexpr char kLogind[] = "org.freedesktop.login1";
constexpr std::uint16_t kPages = 5;
constexpr std::uint8_t kImageByte = 0xA5;
constexpr char kEverything[] = "shutdown:sleep:idle:handle-lid-switch";

Inhibitor Expected(const std::string& what) {
    return {what, "Kesta Keyboard Update", "Writing keyboard firmware", "block"};
}

std::vector<Inhibitor> Expected(const std::vector<std::string>& whats) {
    std::vector<Inhibitor> inhibitors;
    for (const std::string& what : whats)
        inhibitors.push_back(Expected(what));
    return inhibitors;
}

ImageLoad Image() {
    return {FlashImage(std::vector<std::uint8_t>(kPages * kPageSize, kImageByte)), {}};
}

bool HoldsTheComputer(std::uint16_t code) {
    return code == CMD_ERASE_FLASH || code == CMD_WRITE_PAGE;
}

// A block as it went out, with the inhibitors logind held at that moment.
struct BlockSent {
    std::uint16_t code;
    std::vector<Inhibitor> held;
};

class SleepDuringUpdateTest : public NeedsPrivateBus {
protected:
    // Records every block with logind's inhibitors. A block that should go out without
    // the lock gives logind time to see a drop: the update waits inside this send, so a
    // lock released late still shows.
    void RecordBlocks() {
        keyboard.observeWrite = [this](const CommandBlock& block) {
            const std::uint16_t code = CodeOf(block);
            sent.push_back({code, HoldsTheComputer(code) ? ListInhibitors()
                                                         : ListInhibitorsOnceDropsAreSeen()});
        };
    }

    ModelKeyboard keyboard;
    RecordingReport report;
    std::vector<BlockSent> sent;
};

struct LogindCase {
    const char* name;
    const char* templateName;       // a stock template, or a file of tests/dbus
    const char* parameters;         // the template's, in JSON
    std::vector<std::string> whats; // what the inhibitors hold off, one each
};

void PrintTo(const LogindCase& logind, std::ostream* out) {
    *out << logind.name;
}

class HeldWhileWritingTest : public SleepDuringUpdateTest,
                             public ::testing::WithParamInterface<LogindCase> {};

TEST_P(HeldWhileWritingTest, FromTheEraseToTheLastPageAndNotAroundThem) {
    bus->StartMock(kLogind, GetParam().templateName, GetParam().parameters);
    RecordBlocks();

    WriteFirmware(Image(), report);

    ASSERT_EQ(std::count_if(sent.begin(), sent.end(),
                            [](const BlockSent& block) { return block.code == CMD_WRITE_PAGE; }),
              kPages);
    ASSERT_EQ(sent.front().code, CMD_WRITE_ENABLE);
    // The refresh after the pages shows whether the lock went right after the last one.
    ASSERT_GT(sent.size(), 2u + kPages);
    for (std::size_t index = 0; index < sent.size(); ++index) {
        const std::vector<Inhibitor> expected = HoldsTheComputer(sent[index].code)
                                                    ? Expected(GetParam().whats)
                                                    : std::vector<Inhibitor>{};
        EXPECT_EQ(sent[index].held, expected)
            << "block " << index << " (command " << sent[index].code << ")";
    }
    EXPECT_EQ(ListInhibitorsOnceDropsAreSeen(), std::vector<Inhibitor>{});
}

constexpr char kGranting[] = KESTA_DBUS_TEMPLATES "/logind_granting.py";

INSTANTIATE_TEST_SUITE_P(Logind, HeldWhileWritingTest,
                         ::testing::Values(
                             // Shutdown covers power-off and reboot.
                             LogindCase{"ShutdownSleepIdleAndLid", "logind", "{}", {kEverything}},
                             // logind refuses the lid switch to a session not active at its seat:
                             // the parts it grants are held each on its own.
                             LogindCase{"AllButTheLidWhereTheLidIsRefused",
                                        kGranting,
                                        R"({"granted": ["shutdown", "sleep", "idle"]})",
                                        {"shutdown", "sleep", "idle"}},
                             LogindCase{"SleepAloneWhereMoreIsRefused",
                                        kGranting,
                                        R"({"granted": ["sleep"]})",
                                        {"sleep"}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FaultCase {
    const char* name;
    std::size_t failingBlock; // among all blocks written, from 0: the write-enable, the
                              // erase, then the pages
    std::uint16_t code;       // the failing block's command
    bool throws;              // as an unplugged drive's write does, instead of returning false
};

void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.name;
}

class ReleasedAfterFailureTest : public SleepDuringUpdateTest,
                                 public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ReleasedAfterFailureTest, RightAfterTheFailedBlock) {
    const FaultCase& fault = GetParam();
    bus->StartMock(kLogind, "logind");
    RecordBlocks();
    (fault.throws ? keyboard.throwingWriteIndices
                  : keyboard.failingWriteIndices) = {fault.failingBlock};

    if (fault.throws)
        EXPECT_THROW(WriteFirmware(Image(), report), CFileException);
    else
        WriteFirmware(Image(), report);

    ASSERT_GT(sent.size(), fault.failingBlock);
    const auto failed = sent.begin() + static_cast<std::ptrdiff_t>(fault.failingBlock);
    ASSERT_EQ(failed->code, fault.code);
    // The failed block went out under the lock; whatever follows it (the refresh of
    // the fields) without.
    EXPECT_EQ(failed->held, std::vector{Expected(kEverything)});
    for (auto after = failed + 1; after != sent.end(); ++after)
        EXPECT_EQ(after->held, std::vector<Inhibitor>{}) << "command " << after->code;
    EXPECT_EQ(ListInhibitorsOnceDropsAreSeen(), std::vector<Inhibitor>{});
}

INSTANTIATE_TEST_SUITE_P(Faults, ReleasedAfterFailureTest,
                         ::testing::Values(FaultCase{"EraseFails", 1, CMD_ERASE_FLASH, false},
                                           FaultCase{"ThirdPageFails", 4, CMD_WRITE_PAGE, false},
                                           FaultCase{"LastPageFails", 1 + kPages, CMD_WRITE_PAGE,
                                                     false},
                                           FaultCase{"ThirdPageThrows", 4, CMD_WRITE_PAGE, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether the mock's log shows a call of Inhibit ("<time> Inhibit <arguments>").
bool InhibitCalled(const std::string& mockLog) {
    return mockLog.find(" Inhibit ") != std::string::npos;
}

TEST_F(SleepDuringUpdateTest, NoneForARefusedImage) {
    bus->StartMock(kLogind, "logind");

    WriteFirmware({std::nullopt, "ERROR! The image is refused."}, report);
    EXPECT_FALSE(InhibitCalled(bus->MockLog(kLogind))) << bus->MockLog(kLogind);

    // The mock's log does show the call when an inhibitor is taken.
    WriteFirmware(Image(), report);
    EXPECT_TRUE(InhibitCalled(bus->MockLog(kLogind))) << bus->MockLog(kLogind);
}

// Without logind the update is what it always was: every page written, the same lines.
void ExpectTheWholeUpdate() {
    const ModelKeyboard keyboard;
    RecordingReport report;
    WriteFirmware(Image(), report);
    const std::span<const std::uint8_t> flash = keyboard.Model().Flash();
    EXPECT_EQ(std::vector(flash.begin(), flash.end()),
              std::vector<std::uint8_t>(kPages * kPageSize, kImageByte));
    ASSERT_GE(report.log.size(), 4u);
    EXPECT_EQ(std::vector(report.log.begin(), report.log.begin() + 4),
              (std::vector<std::string>{
                  "Flash erase started.", "Flash erase finished successfully.",
                  "Writing flash memory started.", "Writing flash memory finished successfully."}));
    EXPECT_EQ(report.progress.size(), kPages);
}

class BusWithoutLogindTest : public NeedsPrivateBus {};

TEST_F(BusWithoutLogindTest, TheUpdateGoesOn) {
    ExpectTheWholeUpdate();
}

TEST(WithoutSystemBusTest, TheUpdateGoesOn) {
    const ScopedEnvironment noBus("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/kesta-bus");
    ExpectTheWholeUpdate();
}

} // namespace
