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
    m_pos = percent;
}

void CProgressDialog::DrawBar() {
    // The control paints the part of the bar that changed before it returns.
    SendMessageW(m_progress, PBM_SETPOS, m_pos, 0);
}
