// SPDX-License-Identifier: MIT
// A modal box that asks for one line of text under a prompt (IDD_INPUTBOX). It knows
// nothing of what the text means: the caller checks it after the box has closed.
#pragma once

#include "win32/Dialog.h"

#include <string>

class CInputBox : public Dialog {
public:
    // The three strings are 8-bit text and are copied.
    CInputBox(const std::string& caption, const std::string& prompt, const std::string& value);

    // Shows the box owned by `owner` and waits: IDOK for the OK button or Enter,
    // IDCANCEL for the Cancel button, Escape or the close box.
    INT_PTR DoModal(HWND owner) { return Dialog::DoModal(owner); }
    // After IDOK: the field's whole text as it stood, untrimmed, in the ANSI code
    // page's bytes. After a cancel: the initial value.
    std::string GetValue() const { return m_strValue; }

protected:
    BOOL OnInitDialog() override;
    void OnCommand(int id, int notifyCode) override;

private:
    std::string m_strCaption;
    std::string m_strPrompt;
    std::string m_strValue;
};
