// SPDX-License-Identifier: MIT
// The progress window as its owner finds it after creation: hidden, the bar at 0 of
// 0 to 100, nothing to press and no way for the user to close it.
#include "ui/ProgressDialog.h"

#include <QAbstractButton>
#include <QProgressBar>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

TEST(ProgressDialog, ComesUpHiddenWithAnEmptyBar) {
    QDialog owner;
    CProgressDialog progress(&owner);

    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(progress.parentWidget(), &owner);
    EXPECT_EQ(progress.windowTitle(), "Writing flash memory");
    const auto* bar = progress.findChild<QProgressBar*>("IDC_PROGRESS");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(progress.GetPos(), 0);
}

TEST(ProgressDialog, HasNoButtonsNoCloseBoxAndStaysOpenUntilItsOwnerClosesIt) {
    QDialog owner;
    CProgressDialog progress(&owner);
    progress.show();

    EXPECT_TRUE(progress.findChildren<QAbstractButton*>().isEmpty());
    EXPECT_FALSE(progress.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(progress.windowFlags() & Qt::WindowSystemMenuHint);
    QTest::keyClick(&progress, Qt::Key_Escape);
    progress.windowHandle()->close();
    EXPECT_TRUE(progress.isVisible());
}

} // namespace
