// SPDX-License-Identifier: MIT
// The main() of every test program that needs widgets: the QApplication on the
// offscreen platform (unless QT_QPA_PLATFORM names another), then every GoogleTest
// test. Link kesta_qt_test_main instead of writing one. The window's flashes would show
// their progress on the dock of whoever runs the tests: the tests find no session bus,
// except the one a test brings up itself (PrivateSessionBus).
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/session-bus");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
