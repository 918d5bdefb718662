// SPDX-License-Identifier: MIT
// The flash-writing progress window (IDD_PROGRESS): one bar from 0 to 100, shown while
// the firmware update writes the pages. It has no behaviour of its own: its owner
// creates it modeless, places and shows it, moves the bar and destroys it.
#pragma once

#include "win32/Dialog.h"

class CProgressDialog : public Dialog {
public:
    CProgressDialog();

    // Keeps the bar's next position without drawing it: the control draws itself as soon
    // as it is given a position, which takes longer than a page of a fast keyboard.
    // DrawBar() gives it to the control, which shows it. The control is not given it
    // here with its drawing turned off: under Wine, turning the drawing off and on again
    // for each percent cost as much as all the bar's redraws together.
    void SetPos(int percent);
    void DrawBar();

    // The bar, IDC_PROGRESS, once the window exists.
    HWND m_progress = nullptr;

private:
    // The position DrawBar() shows next.
    int m_pos = 0;

protected:
    BOOL OnInitDialog() override;
    // Escape or a close request leaves it open: only the update knows when the
    // writing is over.
    void OnCommand(int, int) override {}
};
