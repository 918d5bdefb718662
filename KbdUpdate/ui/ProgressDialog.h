// SPDX-License-Identifier: MIT
// The flash-writing progress window: one bar from 0 to 100, shown while the firmware
// update writes the pages. It has no behaviour of its own; its owner places and shows
// it, moves the bar and destroys it.
#pragma once

#include <QDialog>

class QProgressBar;

class CProgressDialog : public QDialog {
    Q_OBJECT

public:
    // Builds the window from IDD_PROGRESS, hidden, with the bar at 0 of 0 to 100.
    explicit CProgressDialog(QWidget* parent);

    // The window has no close box; Escape or a close request from the window
    // manager leaves it open, since only the update knows when the writing is over.
    void reject() override {}

    // Gives the bar its position, 0 to 100, without drawing it: the bar would draw
    // itself at once, which takes longer than a page of a quick keyboard. DrawBar()
    // shows it, or the next event processing does.
    void SetPos(int percent);
    int GetPos() const;
    void DrawBar();

private:
    QProgressBar* m_progress = nullptr;
};
