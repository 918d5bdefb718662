// The main window over a scripted mailbox, with what a firmware update test reads
// back: the blocks sent, the log, the file dialog and the windows during the loop.
#pragma once

#include "FakeMailbox.h"
#include "ImageFiles.h"
#include "KestaKeyboardUpdateDlg.h"
#include "ModalBox.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QSize>
#include <optional>
#include <string>
#include <vector>

class CProgressDialog;

// What the fields show before the update (as read at Connect) and what the scripted
// keyboard reports for its main module afterwards.
inline constexpr char kVersionBefore[] = "0.9.0";
inline constexpr char kVersionAfter[] = "1.0.12";

// How the windows looked when the first page block went out.
struct FirstPageView {
    bool mainWindowEnabled = true;
    bool connectEnabled = true;
    bool progressVisible = false;
    bool progressEnabled = false;
    QString progressCaption;
    QPoint progressPosition;
    QSize progressSize;
    int barValue = -1;
    QPoint expectedPosition; // main window's left edge, its vertical middle
};

class FirmwareUpdateTest : public ::testing::Test {
protected:
    FirmwareUpdateTest();

    // Clicks the Change button beside "Firmware version:"; returns when its handler has.
    void ClickChangeFirmware();
    // Answers the file dialog with this path, or cancels it.
    void ChooseFile(const std::string& path);
    void CancelFileDialog();
    // Writes a pattern image of this length and chooses it in the file dialog.
    std::vector<std::uint8_t> ChooseImage(std::size_t length);

    // Makes the write of the block with this index (0 = first block sent) fail.
    void FailBlock(std::size_t index) { m_failingBlock = index; }

    // The log's lines without their "HH:MM:SS: " stamps.
    std::vector<std::string> LogMessages() const;
    std::vector<std::uint16_t> CodesSent() const;
    bool ConnectEnabled() const;
    QString FieldText(int id) const;
    CProgressDialog* ProgressWindow() const;

    FakeMailbox mailbox;
    ImageFiles files;
    CKestaKeyboardUpdateDlg dlg;
    ModalBoxes boxes;
    // Filled while the page loop runs.
    std::optional<FirstPageView> firstPage;
    std::vector<int> barValues;

private:
    bool AcceptBlock(const CommandBlock& block);
    void ObserveFirstPage();

    std::optional<std::size_t> m_failingBlock;
};

// The blocks a refresh of the information fields sends, in order.
std::vector<std::uint16_t> RefreshCodes();

// Checks one CMD_WRITE_PAGE block byte for byte against the image.
void ExpectPageBlock(const CommandBlock& block, std::uint16_t page,
                     const std::vector<std::uint8_t>& image);
