// SPDX-License-Identifier: MIT
// Message boxes of the program's windows: owned by a window and modal, one OK button.
#pragma once

#include <QMessageBox>
#include <string>

// The application name: the program file's name without its extension
// ("KestaKeyboardUpdate").
std::string ApplicationName();

// Shows `text` (8-bit text) under `caption` with one OK button and returns when the
// box has been closed. The box is owned by `owner` and blocks it while open. No icon
// unless one is asked for.
void ShowMessageBox(QWidget& owner, const std::string& text, const std::string& caption,
                    QMessageBox::Icon icon = QMessageBox::NoIcon);
