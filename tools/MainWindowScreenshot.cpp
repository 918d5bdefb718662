// SPDX-License-Identifier: MIT
// Takes the README's pictures of the real program (scripts/screenshots takes them all
// under Xvfb against the simulated keyboard):
//   MainWindowScreenshot start OUT.png      the main window as it opens
//   MainWindowScreenshot connected OUT.png  after Connect
//   MainWindowScreenshot update OUT.png     half-way through a firmware update: the
//                                           progress window over the main window
// "connected" and "update" need a mounted keyboard drive (e.g. scripts/sim-up).
// "update" writes a sample image to it and takes the two windows from the screen
// together, so it needs an X display; without a window manager there, its picture
// shows no window frames, like the others.
#include "FirmwareImage.h"
#include "ImageFiles.h"
#include "WindowProbe.h"
#include "core/Connection.h"
#include "device/DriveDiscovery.h"
#include "device/Mailbox.h"
#include "res/resource.h"
#include "ui/KestaKeyboardUpdateDlg.h"
#include "ui/ProgressDialog.h"

#include <QApplication>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <string_view>

namespace {

constexpr int kUpdatePercentShown = 50;

// Connects the window to the keyboard drive; false when there is none.
bool Connect(CKestaKeyboardUpdateDlg& dlg) {
    if (FindKeyboardDrive().empty()) {
        std::fprintf(stderr, "MainWindowScreenshot: no keyboard drive is mounted\n");
        return false;
    }
    Click(dlg, IDC_CONNECT);
    QTest::qWait(200);
    return g_bConnected;
}

// Runs a firmware update and takes the screen around both windows once the bar has
// reached kUpdatePercentShown; a null picture when it never got there.
QPixmap PictureDuringUpdate(CKestaKeyboardUpdateDlg& dlg) {
    ImageFiles files;
    const std::string image = files.Write("firmware.bin", MakeFirmwareImage(256 * 1024, {1, 1, 0}));
    ModalBoxes boxes;
    boxes.Answer(ChooseFile(image));

    QPixmap picture;
    QTimer watch;
    // The update lets pending events through after every page, so this runs between
    // pages while the progress window is up.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const auto* progress = dlg.findChild<CProgressDialog*>();
        if (!picture.isNull() || !progress || !progress->isVisible() ||
            progress->GetPos() < kUpdatePercentShown)
            return;
        const QRect area = dlg.geometry().united(progress->geometry());
        picture = dlg.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    });
    watch.start(1);
    Click(dlg, IDC_CHANGE_FIRMWARE);
    return picture;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::string_view state = argc == 3 ? argv[1] : "";
    if (state != "start" && state != "connected" && state != "update") {
        std::fprintf(stderr, "usage: MainWindowScreenshot start|connected|update OUT.png\n");
        return 2;
    }
    CKestaKeyboardUpdateDlg dlg;
    dlg.show();
    if (!QTest::qWaitForWindowExposed(&dlg))
        return 1;
    QTest::qWait(200);

    QPixmap picture;
    if (state == "start")
        picture = dlg.grab();
    else if (Connect(dlg))
        picture = state == "connected" ? dlg.grab() : PictureDuringUpdate(dlg);
    if (g_mailboxFile.IsOpen())
        g_mailboxFile.Close();
    if (picture.isNull()) {
        std::fprintf(stderr, "MainWindowScreenshot: no picture taken\n");
        return 1;
    }
    // Highest compression: the pictures go into the repository.
    return picture.save(QString::fromLocal8Bit(argv[2]), "PNG", 0) ? 0 : 1;
}
