// SPDX-License-Identifier: MIT
// A second copy of the program for the tests: opens the main window, clicks Connect
// once and prints what came of it, one "key=value" a line, then the log's messages as
// "log=..." lines. Every modal box that comes up is recorded and closed.
#include "ModalBox.h"
#include "WindowProbe.h"
#include "core/Connection.h"
#include "device/Mailbox.h"
#include "res/resource.h"
#include "ui/KestaKeyboardUpdateDlg.h"

#include <QApplication>
#include <QPushButton>
#include <iostream>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CKestaKeyboardUpdateDlg dlg;
    dlg.show();
    ModalBoxes boxes;

    Click(dlg, IDC_CONNECT);

    std::cout << "connected=" << g_bConnected << '\n'
              << "mailbox_open=" << g_mailboxFile.IsOpen() << '\n'
              << "caption="
              << qobject_cast<QPushButton*>(dlg.GetDlgItem(IDC_CONNECT))->text().toStdString()
              << '\n'
              << "boxes=" << boxes.Seen().size() << '\n';
    for (const std::string& message : LogMessages(dlg))
        std::cout << "log=" << message << '\n';
    return 0;
}
