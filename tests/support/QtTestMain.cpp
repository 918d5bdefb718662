// SPDX-License-Identifier: MIT
// The main() of every test program that needs widgets: the QApplication on the
// offscreen platform (unless QT_QPA_PLATFORM names another), then every GoogleTest
// test. Link kesta_qt_test_main instead of writing one.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
