// SPDX-License-Identifier: MIT
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>

// Derives the program's name from its executable's path, dropping only the last extension, and
// shows modal boxes, converting between Qt strings and 8-bit local text.
std::string ApplicationName() {
    return QFileInfo(QCoreApplication::applicationFilePath())
        .completeBaseName()
        .toLocal8Bit()
        .toStdString();
}

void ShowMessageBox(QWidget& owner, const std::string& text, const std::string& caption,
                    QMessageBox::Icon icon) {
    QMessageBox box(icon, QString::fromLocal8Bit(caption), QString::fromLocal8Bit(text),
                    QMessageBox::Ok, &owner);
    // Message texts are plain text, whatever characters they hold.
    box.setTextFormat(Qt::PlainText);
    // Runs a nested event loop, so queued events still arrive while the box is open.
    box.exec();
}
