// SPDX-License-Identifier: MIT
#include "win32/ProgressDialog.h"

#include <commctrl.h>

CProgressDialog::CProgressDialog() : Dialog(kProgressTemplate) {}

BOOL CProgressDialog::OnInitDialog() {
    m_progress = GetDlgItem(IDC_PROGRESS);
    SendMessageW(m_progress, PBM_SETRANGE32, 0, 100);
    SendMessageW(m_progress, PBM_SETPOS, 0, 0);
    return TRUE;
}

void CProgressDialog::SetPos(int percent) {
    if (percent == m_pos)
        return;
    m_pos = percent;
    // With drawing off the control only records the position; turning it back on draws
    // nothing until the bar is invalidated.
    SendMessageW(m_progress, WM_SETREDRAW, FALSE, 0);
    SendMessageW(m_progress, PBM_SETPOS, percent, 0);
    SendMessageW(m_progress, WM_SETREDRAW, TRUE, 0);
}

void CProgressDialog::DrawBar() {
    RedrawWindow(m_progress, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}
