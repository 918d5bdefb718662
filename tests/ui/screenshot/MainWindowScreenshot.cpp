// Saves a picture of the main window, for the README (docs/screenshot-main.png):
//   scripts/sim-up && xvfb-run -a build/tests/ui/MainWindowScreenshot OUT.png; scripts/sim-down
// When a keyboard drive is present (e.g. the simulated keyboard of scripts/sim-up)
// the window is connected first, so that the picture shows the keyboard's fields.
#include "DriveDiscovery.h"
#include "KestaKeyboardUpdateDlg.h"
#include "Mailbox.h"
#include "resource.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: MainWindowScreenshot OUT.png\n");
        return 2;
    }
    CKestaKeyboardUpdateDlg dlg;
    dlg.show();
    if (!QTest::qWaitForWindowExposed(&dlg))
        return 1;
    if (!FindKeyboardDrive().empty())
        QTest::mouseClick(dlg.GetDlgItem(IDC_CONNECT), Qt::LeftButton);
    QTest::qWait(200);
    const bool saved = dlg.grab().save(QString::fromLocal8Bit(argv[1]));
    if (g_mailboxFile.IsOpen())
        g_mailboxFile.Close();
    return saved ? 0 : 1;
}
