// SPDX-License-Identifier: MIT
// A user at the main window: clicks a button and answers every box that comes up the
// way the test asks, and tells what they met, in order.
#pragma once

#include "ui/KestaKeyboardUpdateDlg.h"

#include <QMessageBox>
#include <QString>
#include <string>
#include <vector>

// What the user met during one click.
struct ClickSeen {
    // Log lines and message boxes in the order they came; a box is written
    // "[caption] text", with "(stop) " in front of the text when it carries the
    // critical icon (see BoxSeen).
    std::vector<std::string> seen;
    // Class names of the modal windows, in order (e.g. "CInputBox", "QFileDialog").
    std::vector<QString> modalWindows;
    // False when a modal window could not be answered as planned.
    bool allAnswered = true;
};

class WindowUser {
public:
    explicit WindowUser(CKestaKeyboardUpdateDlg& dlg) : m_dlg(dlg) {}

    // Typed into an input box before OK.
    QString entry;
    // Chosen in the file dialog.
    std::string imagePath;

    // Clicks the button and returns once its handler has, having closed every message
    // box with OK.
    ClickSeen Click(int buttonId) const;

private:
    CKestaKeyboardUpdateDlg& m_dlg;
};

// A message box as ClickSeen writes it.
std::string BoxSeen(const std::string& caption, const std::string& text,
                    QMessageBox::Icon icon = QMessageBox::NoIcon);
