// SPDX-License-Identifier: MIT
#include "FirmwareUpdateFixture.h"

#include "res/resource.h"
#include "ui/ProgressDialog.h"

#include <QLineEdit>
#include <QProgressBar>
#include <cstring>

namespace {

// Answers the refresh that ends every flash write like a keyboard would.
bool AnswerRead(const CommandBlock& request, CommandBlock& reply) {
    reply.bytes.fill(0);
    switch (CodeOf(request)) {
    case CMD_GET_ADDRESS:
        std::memcpy(reply.bytes.data(), "KB001", 5);
        return true;
    case CMD_GET_BATTERY_CAPACITY:
        reply.bytes[0] = 120;
        return true;
    case CMD_GET_MODULE_INFO: {
        const std::uint16_t selector = GetU16LE(request.bytes, 2);
        const char* tag = selector == MODULE_MAIN         ? "DEVEDIDED"
                          : selector == MODULE_BOOTLOADER ? "ORVKBBOOT0"
                                                          : "ORVKBMSC";
        std::memcpy(reply.bytes.data() + 64, tag, std::strlen(tag));
        PutU16LE(reply.bytes, 76, 1);
        PutU16LE(reply.bytes, 78, 0);
        PutU16LE(reply.bytes, 80, 12);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

FirmwareUpdateTest::FirmwareUpdateTest() {
    mailbox.onWrite = [this](const CommandBlock& block) { return AcceptBlock(block); };
    mailbox.onRead = [this](CommandBlock& reply) {
        return AnswerRead(mailbox.written.back(), reply);
    };
    dlg.show();
    // As after a Connect: the Change buttons are enabled only while connected.
    dlg.GetDlgItem(IDC_CHANGE_FIRMWARE)->setEnabled(true);
    qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_FW_VERSION))->setText(kVersionBefore);
}

bool FirmwareUpdateTest::AcceptBlock(const CommandBlock& block) {
    if (CodeOf(block) == CMD_WRITE_PAGE && !firstPage)
        ObserveFirstPage();
    return mailbox.written.size() - 1 != m_failingBlock;
}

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
        view.barValue = progress->m_progress->value();
        QObject::connect(progress->m_progress, &QProgressBar::valueChanged,
                         [this](int value) { barValues.push_back(value); });
    }
    firstPage = view;
}

std::vector<std::uint8_t> FirmwareUpdateTest::ChooseImage(std::size_t length) {
    std::vector<std::uint8_t> image = PatternImage(length);
    boxes.Answer(ChooseFile(files.Write("firmware.bin", image)));
    return image;
}

std::vector<std::uint16_t> FirmwareUpdateTest::CodesSent() const {
    std::vector<std::uint16_t> codes;
    for (const CommandBlock& block : mailbox.written)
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
