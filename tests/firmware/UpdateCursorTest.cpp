// SPDX-License-Identifier: MIT
// The cursor during a firmware update: the wait cursor while the write-enables, the
// erase and the closing refresh go out, the normal one while the user picks the image
// and while the bar moves, and the normal one back when the handler ends, whatever
// ended it.
#include "FirmwareUpdateFixture.h"

#include <QGuiApplication>

namespace {

struct EndCase {
    const char* name;
    void (*breakKeyboard)(ModelKeyboard&);
    // Boxes after the file dialog (the handler guard's, for a device error).
    std::size_t boxesAfter;
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

class UpdateCursor : public FirmwareUpdateTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(UpdateCursor, WaitsForTheBlocksButNotForTheUserOrThePages) {
    GetParam().breakKeyboard(keyboard);
    std::vector<Qt::CursorShape> atBoxes;
    const std::string image = files.Write("firmware.bin", PatternImage(1000));
    boxes.Answer([&](QWidget& box) {
        atBoxes.push_back(ProgramCursor());
        return ChooseFile(image)(box);
    });
    boxes.Answer([&](QWidget& box) {
        atBoxes.push_back(ProgramCursor());
        return ModalBoxes::Press(QMessageBox::Ok)(box);
    });
    std::vector<std::pair<std::uint16_t, Qt::CursorShape>> atBlocks;
    keyboard.observeWrite = [&](const CommandBlock& block) {
        atBlocks.emplace_back(CodeOf(block), ProgramCursor());
    };

    ClickChangeFirmware();

    ASSERT_GE(atBlocks.size(), 4u) << "the write-enables, the erase and a page at least";
    for (const auto& [code, shape] : atBlocks) {
        SCOPED_TRACE("block " + std::to_string(code));
        EXPECT_EQ(shape, code == CMD_WRITE_PAGE ? Qt::ArrowCursor : Qt::WaitCursor);
    }
    EXPECT_EQ(atBoxes, std::vector<Qt::CursorShape>(1 + GetParam().boxesAfter, Qt::ArrowCursor));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, UpdateCursor,
    ::testing::Values(
        EndCase{"Written", [](ModelKeyboard&) {}, 0},
        // The second page block.
        EndCase{"PageFailed", [](ModelKeyboard& keyboard) { keyboard.failingWriteIndices = {4}; },
                0},
        // The refresh's first read after the pages.
        EndCase{"DeviceErrorInTheRefresh",
                [](ModelKeyboard& keyboard) { keyboard.throwingReads = {CMD_GET_ADDRESS}; }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
