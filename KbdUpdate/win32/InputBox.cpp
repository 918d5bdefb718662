// SPDX-License-Identifier: MIT
#include "win32/InputBox.h"

#include "device/windows/WideText.h"
#include "win32/ChildWindow.h"

CInputBox::CInputBox(const std::string& caption, const std::string& prompt,
                     const std::string& value)
    : Dialog(kInputBoxTemplate), m_strCaption(caption), m_strPrompt(prompt), m_strValue(value) {}

BOOL CInputBox::OnInitDialog() {
    // The controls take zero-terminated strings: a zero byte ends each text.
    SetDlgItemTextW(m_hWnd, IDC_VALUE, WideFromUtf8(m_strValue.c_str()).c_str());
    SetWindowTextW(m_hWnd, WideFromUtf8(m_strCaption.c_str()).c_str());
    SetDlgItemTextW(m_hWnd, IDC_PROMPT, WideFromUtf8(m_strPrompt.c_str()).c_str());
    // The focus goes to the first tab stop, OK, so Enter confirms the value as shown.
    return TRUE;
}

void CInputBox::OnCommand(int id, int notifyCode) {
    // The keyboard gets the entry as UTF-8 bytes, as on Linux, and its length is
    // counted in them.
    if (id == IDOK)
        m_strValue = Utf8FromWide(WindowText(GetDlgItem(IDC_VALUE)));
    Dialog::OnCommand(id, notifyCode);
}
