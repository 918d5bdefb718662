// SPDX-License-Identifier: MIT
// The firmware Change as every front end runs it: write mode, the image asked for,
// the erase, the pages with the first two last and the closing refresh, against the
// simulator's keyboard model. One row for each way the update ends.
#include "ExpectedBlocks.h"
#include "ImageFiles.h"
#include "ModelKeyboard.h"
#include "OperationsTest.h"
#include "RecordingReport.h"
#include "ModuleInfo.h"
#include "UpdateBlocks.h"
#include "core/FirmwareUpdate.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// What the front end answers when the update asks for the image.
enum class Choice { image, cancel, missingFile };

// The blocks of the whole update that go out before the closing refresh: all of them
// unless a row says fewer.
constexpr std::size_t kWholeUpdate = ~std::size_t{0};

struct FirmwareRow {
    const char* name;
    Choice choice;
    std::size_t imageLength;
    // Indices of the blocks written (0: the first write-enable) that fail.
    std::set<std::size_t> failingWriteIndices;
    // Log lines and boxes ("[caption] text") in order; "{path}" stands for the image's.
    std::vector<std::string> seen;
    // How many blocks of the update go out, counted from the first write-enable; the
    // closing refresh follows them when `refreshed`.
    std::size_t updateBlocks;
    bool refreshed;
    FirmwareOutcome::Result result;
    std::optional<std::uint16_t> failedPage;
    std::vector<int> percents;
};

void PrintTo(const FirmwareRow& row, std::ostream* out) {
    *out << row.name;
}

const Version kImageVersion{4, 5, 6};

const std::string kWriteMode = "ERROR! Can't switch to write mode!";
const std::string kOpened = "File opened successfully.";
const std::string kEraseStarted = "Flash erase started.";
const std::string kEraseDone = "Flash erase finished successfully.";
const std::string kWritingStarted = "Writing flash memory started.";
const std::string kWritingDone = "Writing flash memory finished successfully.";

std::vector<FirmwareRow> Rows() {
    using R = FirmwareOutcome;
    const std::vector<std::string> success{kOpened, kEraseStarted, kEraseDone, kWritingStarted,
                                           kWritingDone};
    return {
        {"FourPagesLastOnePartial",
         Choice::image,
         1000,
         {},
         success,
         kWholeUpdate,
         true,
         R::done,
         std::nullopt,
         {25, 48, 74, 100}},
        {"ThreeWholePages",
         Choice::image,
         768,
         {},
         success,
         kWholeUpdate,
         true,
         R::done,
         std::nullopt,
         {33, 66, 100}},
        {"FirstWriteEnableFailsBeforeTheChoice",
         Choice::image,
         1000,
         {0},
         {"[Error!] " + kWriteMode, kWriteMode},
         1,
         false,
         R::writeModeFailed,
         std::nullopt,
         {}},
        {"ChoiceCancelledAfterTheWriteEnable",
         Choice::cancel,
         1000,
         {},
         {},
         1,
         false,
         R::cancelled,
         std::nullopt,
         {}},
        {"FileThatIsNotThere",
         Choice::missingFile,
         0,
         {},
         {"ERROR! File open failed ({path})!"},
         1,
         false,
         R::fileOpenFailed,
         std::nullopt,
         {}},
        {"ImageOfTwoPagesRefusedBeforeTheErase",
         Choice::image,
         512,
         {},
         {kOpened, "ERROR! Firmware image too small (512 bytes, more than 512 bytes needed)!"},
         1,
         true,
         R::imageRefused,
         std::nullopt,
         {}},
        {"SecondWriteEnable",
         Choice::image,
         1000,
         {1},
         {kOpened, kWriteMode},
         2,
         true,
         R::writeModeFailed,
         std::nullopt,
         {}},
        {"Erase",
         Choice::image,
         1000,
         {2},
         {kOpened, kEraseStarted, "ERROR! Erasing flash failed."},
         3,
         true,
         R::eraseFailed,
         std::nullopt,
         {}},
        {"FirstPageSent",
         Choice::image,
         1000,
         {3},
         {kOpened, kEraseStarted, kEraseDone, kWritingStarted,
          "ERROR! Failed to write flash page number 2!"},
         4,
         true,
         R::pageFailed,
         2,
         {}},
        {"PageZeroAfterAllOthers",
         Choice::image,
         1000,
         {5},
         {kOpened, kEraseStarted, kEraseDone, kWritingStarted,
          "ERROR! Failed to write flash page number 0!"},
         6,
         true,
         R::pageFailed,
         0,
         {25, 48}},
    };
}

std::vector<std::string> WithPath(std::vector<std::string> lines, const std::string& path) {
    for (std::string& line : lines)
        if (const auto at = line.find("{path}"); at != std::string::npos)
            line.replace(at, 6, path);
    return lines;
}

class ChangeFirmwareRows : public testing::TestWithParam<FirmwareRow> {
protected:
    void SetUp() override {
        g_address = kKeyboardAddress;
        g_batteryCapacity = kKeyboardCapacityUnits;
    }

    ModelKeyboard keyboard{TestKeyboard()};
    RecordingReport report;
    ImageFiles files;
};

TEST_P(ChangeFirmwareRows, SendsReportsAndReturnsWhatBecameOfTheUpdate) {
    const FirmwareRow& row = GetParam();
    // A main module of its own in the first page, as a real image has, unless the
    // image is too short to hold one.
    std::vector<std::uint8_t> image = PatternImage(row.imageLength);
    if (image.size() >= kPageSize)
        WriteModuleHeader(image, kMainModuleTag, kImageVersion);
    const std::string path = row.choice == Choice::missingFile ? files.Missing("gone.bin")
                                                               : files.Write("fw.bin", image);
    keyboard.failingWriteIndices = row.failingWriteIndices;
    int choices = 0;
    const ChooseImage choose = [&]() -> std::optional<std::string> {
        ++choices;
        // Write mode comes before the file dialog.
        EXPECT_EQ(keyboard.Written().size(), 1u);
        if (row.choice == Choice::cancel)
            return std::nullopt;
        return path;
    };

    const FirmwareOutcome outcome = ChangeFirmware(choose, report);

    EXPECT_EQ(report.seen, WithPath(row.seen, path));
    std::vector<CommandBlock> update = UpdateBlocks(image, kKeyboardAddress);
    const std::vector<CommandBlock> refresh = RefreshBlocks(kKeyboardAddress);
    update.resize(update.size() - refresh.size());
    if (row.updateBlocks != kWholeUpdate)
        update.resize(row.updateBlocks);
    EXPECT_EQ(keyboard.Written(), row.refreshed ? Blocks({update, refresh}) : update);

    // The image is asked for once write mode is on.
    EXPECT_EQ(choices, row.failingWriteIndices.contains(0) ? 0 : 1);
    EXPECT_EQ(outcome.result, row.result);
    EXPECT_EQ(outcome.failedPage, row.failedPage);
    EXPECT_EQ(outcome.refresh.has_value(), row.refreshed);
    if (outcome.refresh) {
        EXPECT_TRUE(outcome.refresh->Complete());
        // The keyboard model runs the image's module once every page went through,
        // and the one it had otherwise.
        EXPECT_EQ(FieldText(report, InfoField::firmwareVersion),
                  row.result == FirmwareOutcome::done ? "4.5.6" : "1.0.12");
    }
    // The message is the failure the user met last: the box or the log line.
    const std::vector<std::string> seen = WithPath(row.seen, path);
    const bool done = row.result == FirmwareOutcome::done;
    const bool cancelled = row.result == FirmwareOutcome::cancelled;
    EXPECT_EQ(outcome.message, done || cancelled ? "" : seen.back());

    EXPECT_EQ(report.Percents(), row.percents);
    // The page phase is reported once the erase went through, and always ended.
    const bool erased =
        row.result == FirmwareOutcome::done || row.result == FirmwareOutcome::pageFailed;
    EXPECT_EQ(report.pagesStarted.size(), erased ? 1u : 0u);
    EXPECT_EQ(report.pagesEnded, erased ? 1 : 0);
    EXPECT_FALSE(report.writingFirmware);
}

INSTANTIATE_TEST_SUITE_P(Steps, ChangeFirmwareRows, testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
