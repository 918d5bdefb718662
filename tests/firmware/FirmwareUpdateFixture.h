// SPDX-License-Identifier: MIT
// The main window over the simulator's keyboard model, with what a firmware update
// test reads back: the blocks sent, the bar, and the windows as the first page went out.
#pragma once

#include "ImageFiles.h"
#include "ModalBox.h"
#include "ModelKeyboard.h"
#include "WindowProbe.h"
#include "res/resource.h"
#include "ui/KestaKeyboardUpdateDlg.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <optional>
#include <string>
#include <vector>

class CProgressDialog;

// The main module the keyboard runs before the update, and the one whose header the
// images chosen carry: the keyboard runs that one once both first pages are in.
inline constexpr char kVersionBefore[] = "0.9.0";
inline constexpr char kImageVersion[] = "1.0.12";

// How the windows looked when the first page block went out.
struct FirstPageView {
    bool mainWindowEnabled = true;
    bool connectEnabled = true;
    bool progressVisible = false;
    bool progressEnabled = false;
    QString progressCaption;
    QPoint progressPosition;
    QPoint expectedPosition; // the main window's left edge, at its vertical middle
    int barValue = -1;
};

class FirmwareUpdateTest : public ::testing::Test {
protected:
    FirmwareUpdateTest();

    void ClickChangeFirmware() { Click(dlg, IDC_CHANGE_FIRMWARE); }
    // Writes a pattern image of this length (at least a page), its first page starting
    // with the main module's header of kImageVersion as a real image does, and chooses
    // it in the file dialog.
    std::vector<std::uint8_t> ChooseImage(std::size_t length);

    std::vector<std::string> Log() const { return LogMessages(dlg); }
    std::vector<std::uint16_t> CodesSent() const;
    CProgressDialog* ProgressWindow() const;

    ModelKeyboard keyboard;
    ImageFiles files;
    CKestaKeyboardUpdateDlg dlg;
    ModalBoxes boxes;
    // Filled while the page loop runs.
    std::optional<FirstPageView> firstPage;
    std::vector<int> barValues;

private:
    void ObserveFirstPage();
};

// The blocks a refresh of the information fields sends, in order.
std::vector<std::uint16_t> RefreshCodes();

// Checks one CMD_WRITE_PAGE block byte for byte against the image.
void ExpectPageBlock(const CommandBlock& block, std::uint16_t page,
                     const std::vector<std::uint8_t>& image);
