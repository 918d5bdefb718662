// SPDX-License-Identifier: MIT
// The Change button beside "Firmware version:": the blocks sent, the log, the bar and
// the windows, for images that are written and for every way the update can stop.
#include "FirmwareUpdateFixture.h"
#include "UnprivilegedUser.h"
#include "res/resource.h"
#include "ui/ProgressDialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <system_error>

namespace {

const std::string kOpened = "File opened successfully.";
const std::vector<std::string> kSuccessLog = {
    kOpened,
    "Flash erase started.",
    "Flash erase finished successfully.",
    "Writing flash memory started.",
    "Writing flash memory finished successfully.",
};

// Takes the first list by value, so it can be extended and returned without touching the caller's
// list.
std::vector<std::uint16_t> Concat(std::vector<std::uint16_t> first,
                                  const std::vector<std::uint16_t>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Lists page numbers in sending order, read from the little-endian field at bytes 2 and 3. A page
// whose write failed is listed as well, so a failure test sees the failing page as the last entry.
std::vector<std::uint16_t> PageNumbersSent(const std::vector<CommandBlock>& blocks) {
    std::vector<std::uint16_t> pages;
    for (const CommandBlock& block : blocks)
        if (CodeOf(block) == CMD_WRITE_PAGE)
            pages.push_back(GetU16LE(block.bytes, 2));
    return pages;
}

// One image length with the page count its erase must carry, the page order on the wire, and the
// bar positions after the first page block went out. The bar list can be shorter than the page
// list, because a position that does not change is not reported.
struct ImageRow {
    std::size_t length;
    std::uint16_t pageCount;
    std::vector<std::uint16_t> pages;
    std::vector<int> bar;
};

class WritesImage : public FirmwareUpdateTest, public ::testing::WithParamInterface<ImageRow> {};

// Checks the whole conversation by position: blocks 0 and 1 are the write-enables, block 2 is the
// erase, the pages start at block 3 and the refresh follows them. A block added or dropped
// anywhere shifts the indices used here.
TEST_P(WritesImage, ErasesForTheImageThenSendsItsPagesWithTheFirstTwoLast) {
    const ImageRow& row = GetParam();
    const std::vector<std::uint8_t> image = ChooseImage(row.length);

    ClickChangeFirmware();

    std::vector<std::uint16_t> pageCodes(row.pages.size(), CMD_WRITE_PAGE);
    EXPECT_EQ(CodesSent(),
              Concat(Concat({CMD_WRITE_ENABLE, CMD_WRITE_ENABLE, CMD_ERASE_FLASH}, pageCodes),
                     RefreshCodes()));
    // The lines below index into the written blocks, so a shorter list has to end the test here
    // instead of being read past its end.
    ASSERT_GE(keyboard.Written().size(), 3 + row.pages.size());
    EXPECT_EQ(keyboard.Written()[1].bytes, keyboard.Written()[0].bytes);
    CommandBlock erase{};
    erase.bytes[0] = CMD_ERASE_FLASH;
    // Only the low byte of the count is set, which is enough because the rows have 3 or 4 pages.
    // The high byte is covered by the test with 65,535 pages.
    erase.bytes[4] = static_cast<std::uint8_t>(row.pageCount);
    EXPECT_EQ(keyboard.Written()[2].bytes, erase.bytes);
    for (std::size_t k = 0; k < row.pages.size(); ++k)
        ExpectPageBlock(keyboard.Written()[3 + k], row.pages[k], image);

    EXPECT_EQ(Log(), kSuccessLog);
    EXPECT_EQ(barValues, row.bar);
    EXPECT_TRUE(dlg.isEnabled());
    EXPECT_TRUE(IsEnabled(dlg, IDC_CONNECT));
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_EQ(FieldText(dlg, IDC_FW_VERSION), kImageVersion);
}

// The bar shows bytes sent as a percentage, rounded down. For 1000 bytes, page 2 gives 256 of 1000
// or 25, the 232 bytes of page 3 make 488 or 48, then 744 gives 74 and 1000 gives 100. For 513
// bytes, page 2 holds a single byte, which leaves the bar at 0 and reports nothing; page 0 then
// makes 257 of 513, or 50.
INSTANTIATE_TEST_SUITE_P(Images, WritesImage,
                         ::testing::Values(ImageRow{1000, 4, {2, 3, 0, 1}, {25, 48, 74, 100}},
                                           ImageRow{768, 3, {2, 0, 1}, {33, 66, 100}},
                                           ImageRow{1024, 4, {2, 3, 0, 1}, {25, 50, 75, 100}},
                                           // One byte past the two pages sent last.
                                           ImageRow{513, 3, {2, 0, 1}, {50, 100}}),
                         [](const auto& info) {
                             return std::to_string(info.param.length) + "Bytes";
                         });

// The values were captured during the first page's write, since the progress window is gone and
// the main window enabled again by the time the click returns. The bar is still at 0 because it
// moves only after a page has been sent.
TEST_F(FirmwareUpdateTest, PageLoopRunsUnderTheProgressWindowWithTheMainWindowDisabled) {
    ChooseImage(1000);

    ClickChangeFirmware();

    ASSERT_TRUE(firstPage);
    EXPECT_FALSE(firstPage->mainWindowEnabled);
    EXPECT_FALSE(firstPage->connectEnabled);
    EXPECT_TRUE(firstPage->progressVisible);
    EXPECT_TRUE(firstPage->progressEnabled);
    EXPECT_EQ(firstPage->progressCaption, "Writing flash memory");
    EXPECT_EQ(firstPage->progressPosition, firstPage->expectedPosition);
    EXPECT_EQ(firstPage->barValue, 0);
}

// An image length outside the accepted range, with the exact log line that names the length and
// the limit it breaks.
struct RefusedRow {
    const char* name;
    std::size_t length;
    std::string error;
};

class RefusesImage : public FirmwareUpdateTest, public ::testing::WithParamInterface<RefusedRow> {};

// A refused image ends like every other update: the fields are read again, and show
// the main module the keyboard still runs. Some of these are too short for a header.
TEST_P(RefusesImage, BeforeAnythingIsErased) {
    const RefusedRow& row = GetParam();
    boxes.Answer(ChooseFile(files.Write("firmware.bin", PatternImage(row.length))));

    ClickChangeFirmware();

    // The single write-enable shows that the size is checked after the file is opened but before
    // the second write-enable, so the flash has not been touched when the image is refused.
    EXPECT_EQ(CodesSent(), Concat({CMD_WRITE_ENABLE}, RefreshCodes()));
    EXPECT_EQ(Log(), (std::vector<std::string>{kOpened, row.error}));
    EXPECT_TRUE(IsEnabled(dlg, IDC_CONNECT));
    EXPECT_TRUE(dlg.isEnabled());
    EXPECT_EQ(FieldText(dlg, IDC_FW_VERSION), kVersionBefore);
}

// The rows sit on the edges of the accepted range. 512 bytes is exactly two pages and still
// refused, so 513 is the smallest length that passes. At the top, 65535 * 256 is 16776960; one
// byte more needs a 65,536th page, and that count would wrap to 0 in 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Sizes, RefusesImage,
    ::testing::Values(
        RefusedRow{"TwoPages", 512,
                   "ERROR! Firmware image too small (512 bytes, more than 512 bytes needed)!"},
        RefusedRow{"Empty", 0,
                   "ERROR! Firmware image too small (0 bytes, more than 512 bytes needed)!"},
        RefusedRow{"OneByte", 1,
                   "ERROR! Firmware image too small (1 bytes, more than 512 bytes needed)!"},
        RefusedRow{"Pages65536", 65536 * 256,
                   "ERROR! Firmware image too large (16777216 bytes, at most 16776960 bytes = "
                   "65535 pages)!"},
        RefusedRow{"Pages65535AndOneByte", 65535 * 256 + 1,
                   "ERROR! Firmware image too large (16776961 bytes, at most 16776960 bytes = "
                   "65535 pages)!"}),
    [](const auto& info) { return std::string(info.param.name); });

// The largest image the 16-bit page fields can carry goes out; the first page is made
// to fail so that the test need not send all 65,535 of them.
TEST_F(FirmwareUpdateTest, ImageOfTheMostPagesIsErasedWithThatPageCount) {
    ChooseImage(std::size_t{65535} * 256);
    // Indices count written blocks from 0: two write-enables, the erase, then the first page at 3.
    keyboard.failingWriteIndices = {3};

    ClickChangeFirmware();

    EXPECT_EQ(CodesSent(),
              Concat({CMD_WRITE_ENABLE, CMD_WRITE_ENABLE, CMD_ERASE_FLASH, CMD_WRITE_PAGE},
                     RefreshCodes()));
    ASSERT_GE(keyboard.Written().size(), 3u);
    // 65535 sets both bytes of the count, so this fails if the high byte is dropped.
    EXPECT_EQ(GetU16LE(keyboard.Written()[2].bytes, 4), 65535);
    EXPECT_EQ(PageNumbersSent(keyboard.Written()), std::vector<std::uint16_t>{2});
    EXPECT_EQ(Log(), (std::vector<std::string>{kOpened, "Flash erase started.",
                                               "Flash erase finished successfully.",
                                               "Writing flash memory started.",
                                               "ERROR! Failed to write flash page number 2!"}));
}

// One block made to fail, with what must have been sent and logged by then. The failing block
// itself belongs to codesBeforeRefresh and pagesSent, because it was handed to the keyboard before
// its write failed.
struct FailureRow {
    const char* name;
    std::size_t failingBlock;
    std::vector<std::uint16_t> codesBeforeRefresh;
    std::vector<std::uint16_t> pagesSent;
    std::vector<std::string> log;
};

class StopsAfterFailure : public FirmwareUpdateTest,
                          public ::testing::WithParamInterface<FailureRow> {};

// Whichever step fails, the refresh still follows directly, the windows are usable again and the
// progress window is gone. The version shown stays the old one, since in none of the rows have
// both first pages been written.
TEST_P(StopsAfterFailure, SendsNothingMoreAndReadsTheFieldsAgain) {
    const FailureRow& row = GetParam();
    ChooseImage(1000);
    keyboard.failingWriteIndices = {row.failingBlock};

    ClickChangeFirmware();

    EXPECT_EQ(CodesSent(), Concat(row.codesBeforeRefresh, RefreshCodes()));
    EXPECT_EQ(PageNumbersSent(keyboard.Written()), row.pagesSent);
    EXPECT_EQ(Log(), row.log);
    EXPECT_TRUE(dlg.isEnabled());
    EXPECT_TRUE(IsEnabled(dlg, IDC_CONNECT));
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_EQ(FieldText(dlg, IDC_FW_VERSION), kVersionBefore);
}

// With 1000 bytes the pages go out as 2, 3, 0 and 1 in blocks 3 to 6, so failing block 5 hits page
// 0 and page 1 is never sent. A failed second write-enable comes before the erase is announced, so
// its log has no "Flash erase started." line.
INSTANTIATE_TEST_SUITE_P(
    Steps, StopsAfterFailure,
    ::testing::Values(FailureRow{"SecondWriteEnable",
                                 1,
                                 {CMD_WRITE_ENABLE, CMD_WRITE_ENABLE},
                                 {},
                                 {kOpened, "ERROR! Can't switch to write mode!"}},
                      FailureRow{"Erase",
                                 2,
                                 {CMD_WRITE_ENABLE, CMD_WRITE_ENABLE, CMD_ERASE_FLASH},
                                 {},
                                 {kOpened, "Flash erase started.", "ERROR! Erasing flash failed."}},
                      FailureRow{"PageZero",
                                 5,
                                 {CMD_WRITE_ENABLE, CMD_WRITE_ENABLE, CMD_ERASE_FLASH,
                                  CMD_WRITE_PAGE, CMD_WRITE_PAGE, CMD_WRITE_PAGE},
                                 {2, 3, 0},
                                 {kOpened, "Flash erase started.",
                                  "Flash erase finished successfully.",
                                  "Writing flash memory started.",
                                  "ERROR! Failed to write flash page number 0!"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first write-enable goes out before the file dialog, so its failure leaves the error box as
// the only box seen. No refresh follows either, unlike a failure after the file has been opened.
TEST_F(FirmwareUpdateTest, WriteModeRefusedShowsTheErrorThenLogsIt) {
    keyboard.failingWriteIndices = {0};
    std::vector<std::string> logWhileBoxOpen;
    // The log is copied while the box is still open, which is the only moment that shows the
    // order: the box comes first, and the line is added after it closes.
    boxes.Answer([&](QWidget& box) {
        logWhileBoxOpen = Log();
        return ModalBoxes::Press(QMessageBox::Ok)(box);
    });

    ClickChangeFirmware();

    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].caption, "Error!");
    EXPECT_EQ(boxes.Seen()[0].text, "ERROR! Can't switch to write mode!");
    EXPECT_EQ(boxes.Seen()[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(boxes.Seen()[0].buttons, QStringList{"OK"});
    EXPECT_TRUE(logWhileBoxOpen.empty());
    EXPECT_EQ(Log(), std::vector<std::string>{"ERROR! Can't switch to write mode!"});
    EXPECT_EQ(CodesSent(), std::vector<std::uint16_t>{CMD_WRITE_ENABLE});
}

// Cancelling ends the handler without a log line and without the refresh, so the fields are not
// read again.
TEST_F(FirmwareUpdateTest, CancelledFileDialogLeavesOnlyTheWriteEnable) {
    QStringList filtersShown;
    QStringList filters;
    boxes.Answer([&](QWidget& box) {
        // The combo box gives the text the user sees, while nameFilters below gives the full
        // filters with their patterns. Both are read here because the dialog is only at hand while
        // it is open.
        if (auto* types = box.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            for (int k = 0; k < types->count(); ++k)
                filtersShown << types->itemText(k);
        if (auto* dialog = qobject_cast<QFileDialog*>(&box))
            filters = dialog->nameFilters();
        return ModalBoxes::PressKey(Qt::Key_Escape)(box);
    });

    ClickChangeFirmware();

    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].className, "QFileDialog");
    EXPECT_EQ(filtersShown, (QStringList{"*.bin", "*.*"}));
    // "*.*" lists every file, also the names without a dot.
    EXPECT_EQ(filters, (QStringList{"*.bin (*.bin)", "*.* (*)"}));
    EXPECT_EQ(CodesSent(), std::vector<std::uint16_t>{CMD_WRITE_ENABLE});
    EXPECT_TRUE(Log().empty());
}

// The path names a file that does not exist, yet the dialog hands it over, so the handler's own
// open is what fails. As after a cancel, no refresh follows.
TEST_F(FirmwareUpdateTest, FileThatCannotBeOpenedIsNamedInTheLog) {
    const std::string path = files.Missing("removed.bin");
    boxes.Answer(ChooseFile(path));

    ClickChangeFirmware();

    EXPECT_EQ(Log(), std::vector<std::string>{"ERROR! File open failed (" + path + ")!"});
    EXPECT_EQ(CodesSent(), std::vector<std::uint16_t>{CMD_WRITE_ENABLE});
    EXPECT_EQ(boxes.Seen().size(), 1u) << "no message box after the file dialog";
}

// Describes one way a chosen file can fail to open. The hooks are plain function pointers, so the
// lambdas in the rows cannot capture and get what they need as arguments; the defaults let a row
// leave out what it does not use.
struct UnopenableRow {
    const char* name;
    // Makes the file in the test's directory and returns its full path.
    std::string (*make)(ImageFiles& files);
    // Done once the file has been chosen, before the handler opens it.
    void (*afterChoosing)(const std::string& path) = nullptr;
    // Runs the handler where file permission bits apply (see UnprivilegedUser).
    bool permissionBitsApply = false;
};

// Gives googletest the row's name to print; otherwise it would dump the struct's bytes, which are
// mostly pointers.
void PrintTo(const UnopenableRow& row, std::ostream* out) {
    *out << row.name;
}

class UnopenableImage : public FirmwareUpdateTest,
                        public ::testing::WithParamInterface<UnopenableRow> {};

// Expects the same result for each row: one log line with the full path, one write-enable, no
// refresh and no further box.
TEST_P(UnopenableImage, IsNamedInTheLogAndNothingFollowsTheWriteEnable) {
    const UnopenableRow& row = GetParam();
    if (row.permissionBitsApply && !UnprivilegedUser::Unavailable().empty())
        GTEST_SKIP() << UnprivilegedUser::Unavailable();
    const std::string path = row.make(files);
    boxes.Answer([&](QWidget& box) {
        // The choice has to be made before afterChoosing runs, since that hook may delete the file
        // the dialog was given.
        const bool chosen = ChooseFile(path)(box);
        if (row.afterChoosing)
            row.afterChoosing(path);
        return chosen;
    });

    {
        // The optional limits the change of user to the click; it ends with this block, before the
        // expectations are checked.
        std::optional<UnprivilegedUser> unprivileged;
        if (row.permissionBitsApply)
            unprivileged.emplace();
        ClickChangeFirmware();
    }

    EXPECT_EQ(Log(), std::vector<std::string>{"ERROR! File open failed (" + path + ")!"});
    EXPECT_EQ(CodesSent(), std::vector<std::uint16_t>{CMD_WRITE_ENABLE});
    EXPECT_EQ(boxes.Seen().size(), 1u) << "no message box after the file dialog";
    EXPECT_TRUE(dlg.isEnabled());
    EXPECT_TRUE(IsEnabled(dlg, IDC_CONNECT));
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnopenableImage,
    ::testing::Values(
        UnopenableRow{
            "RemovedAfterTheDialog",
            [](ImageFiles& files) { return files.Write("image.bin", PatternImage(1000)); },
            [](const std::string& path) { std::filesystem::remove(path); }},
        // Opening a FIFO for reading would wait for a writer that never comes.
        UnopenableRow{"Fifo",
                      [](ImageFiles& files) {
                          // The path must be unused, because mkfifo fails if something already
                          // exists there. Throwing then ends the test with the system's error
                          // instead of letting it run on without a FIFO.
                          const std::string path = files.Missing("fifo.bin");
                          if (::mkfifo(path.c_str(), 0644) != 0)
                              throw std::system_error(errno, std::generic_category(), "mkfifo");
                          return path;
                      }},
        UnopenableRow{"WithoutReadPermission",
                      [](ImageFiles& files) {
                          const std::string path = files.Write("image.bin", PatternImage(1000));
                          namespace fs = std::filesystem;
                          // The directory may be searched; only the file itself is closed.
                          fs::permissions(fs::path(path).parent_path(),
                                          fs::perms::others_read | fs::perms::others_exec,
                                          fs::perm_options::add);
                          // Replace drops the other bits, leaving only write permission for the
                          // owner, so neither the owner nor others can read the file.
                          fs::permissions(path, fs::perms::owner_write, fs::perm_options::replace);
                          return path;
                      },
                      nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The file dialog takes no directory: Open moves into it and the dialog stays up.
TEST_F(FirmwareUpdateTest, DirectoryIsOpenedInTheDialogNotAsTheImage) {
    // Missing only supplies an unused path in the test's directory; the directory itself is
    // created on the next line.
    const std::string directory = files.Missing("images");
    std::filesystem::create_directory(directory);
    QString shownAfterOpen;
    bool stillUp = false;
    boxes.Answer([&](QWidget& box) {
        auto* dialog = qobject_cast<QFileDialog*>(&box);
        if (!dialog || !ChooseFile(directory)(box))
            return false;
        // The state is read before the reject, which would hide the dialog. The reject is needed
        // because the dialog is still waiting for a choice, and the handler would not return
        // without it.
        stillUp = dialog->isVisible();
        shownAfterOpen = dialog->directory().absolutePath();
        dialog->reject();
        return true;
    });

    ClickChangeFirmware();

    EXPECT_TRUE(stillUp);
    EXPECT_EQ(shownAfterOpen.toStdString(), directory);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(CodesSent(), std::vector<std::uint16_t>{CMD_WRITE_ENABLE});
}

// The reported length has to exceed 512 bytes, or the size check would refuse the file first and
// the short read would never be reached; the test is skipped where that does not hold. The file
// does open, so the refresh runs after the error.
TEST_F(FirmwareUpdateTest, ImageThatReadsShorterThanItsLengthIsRefusedBeforeTheErase) {
    // sysfs gives its attribute files a length of a whole page and far less content.
    const std::string path = "/sys/devices/system/cpu/online";
    if (!std::filesystem::exists(path) || std::filesystem::file_size(path) <= 512)
        GTEST_SKIP() << path << " is not a short-reading file here";
    boxes.Answer(ChooseFile(path));

    ClickChangeFirmware();

    EXPECT_EQ(Log(), (std::vector<std::string>{kOpened, "ERROR! Failed to read file!"}));
    EXPECT_EQ(CodesSent(), Concat({CMD_WRITE_ENABLE}, RefreshCodes()));
    EXPECT_TRUE(IsEnabled(dlg, IDC_CONNECT));
    EXPECT_EQ(FieldText(dlg, IDC_FW_VERSION), kVersionBefore);
}

} // namespace
