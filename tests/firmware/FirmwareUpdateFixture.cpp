// SPDX-License-Identifier: MIT
#include "FirmwareUpdateFixture.h"

#include "res/resource.h"
#include "ui/ProgressDialog.h"

#include <QProgressBar>

// Tests that assign their own observeWrite replace this hook, so firstPage and barValues stay
// empty for them. The firstPage check limits the observation to one page block, which also keeps
// the bar's signal from being connected twice.
FirmwareUpdateTest::FirmwareUpdateTest()
    : keyboard(KeyboardSettings{.mainVersion = ParseVersion(kVersionBefore)}) {
    keyboard.observeWrite = [this](const CommandBlock& block) {
        if (CodeOf(block) == CMD_WRITE_PAGE && !firstPage)
            ObserveFirstPage();
    };
    dlg.show();
    // As after a Connect: the Change buttons are enabled only while connected. The
    // fields stay empty, so what they show after a run is what its refresh read.
    dlg.GetDlgItem(IDC_CHANGE_FIRMWARE)->setEnabled(true);
}

// Runs inside the write of the first page block, while the progress window exists. If no such
// window is found, the progress fields keep their defaults, which the page loop test rejects.
void FirmwareUpdateTest::ObserveFirstPage() {
    FirstPageView view;
    view.mainWindowEnabled = dlg.isEnabled();
    view.connectEnabled = IsEnabled(dlg, IDC_CONNECT);
    const QRect main = dlg.frameGeometry();
    view.expectedPosition = {main.left(), main.top() + main.height() / 2};
    if (CProgressDialog* progress = ProgressWindow()) {
        view.progressVisible = progress->isVisible();
        view.progressEnabled = progress->isEnabled();
        view.progressCaption = progress->windowTitle();
        view.progressPosition = progress->frameGeometry().topLeft();
        view.barValue = progress->GetPos();
        // Connected only now, so the starting 0 is not recorded. Qt emits valueChanged only when
        // the value differs, so a page that leaves the percentage unchanged adds no entry.
        QObject::connect(progress->findChild<QProgressBar*>("IDC_PROGRESS"),
                         &QProgressBar::valueChanged,
                         [this](int value) { barValues.push_back(value); });
    }
    firstPage = view;
}

std::vector<std::uint8_t> FirmwareUpdateTest::ChooseImage(std::size_t length) {
    std::vector<std::uint8_t> image = PatternImage(length);
    WriteModuleHeader(image, kMainModuleTag, ParseVersion(kImageVersion));
    boxes.Answer(ChooseFile(files.Write("firmware.bin", image)));
    return image;
}

// Includes a block whose write was made to fail, as the model records it too.
std::vector<std::uint16_t> FirmwareUpdateTest::CodesSent() const {
    std::vector<std::uint16_t> codes;
    for (const CommandBlock& block : keyboard.Written())
        codes.push_back(CodeOf(block));
    return codes;
}

CProgressDialog* FirmwareUpdateTest::ProgressWindow() const {
    return dlg.findChild<CProgressDialog*>();
}

std::vector<std::uint16_t> RefreshCodes() {
    return {CMD_GET_ADDRESS, CMD_GET_BATTERY_CAPACITY, CMD_GET_MODULE_INFO, CMD_GET_MODULE_INFO,
            CMD_GET_MODULE_INFO};
}

// Bytes past the image's end stay zero in the expected block, as does byte 1. For 1000 bytes, page
// 3 begins at 768, so 232 bytes are copied and the last 24 must be zero.
void ExpectPageBlock(const CommandBlock& block, std::uint16_t page,
                     const std::vector<std::uint8_t>& image) {
    SCOPED_TRACE("page " + std::to_string(page));
    CommandBlock expected{};
    expected.bytes[0] = CMD_WRITE_PAGE;
    expected.bytes[2] = static_cast<std::uint8_t>(page & 0xFF);
    expected.bytes[3] = static_cast<std::uint8_t>(page >> 8);
    const std::size_t begin = std::size_t{page} * 256;
    for (std::size_t k = 0; k < 256 && begin + k < image.size(); ++k)
        expected.bytes[4 + k] = image[begin + k];
    EXPECT_EQ(block.bytes, expected.bytes);
}
