// SPDX-License-Identifier: MIT
// A modal box that asks for one line of text under a prompt. It knows nothing of
// what the text means: the caller checks it after the box has closed.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class CInputBox : public QDialog {
    Q_OBJECT

public:
    // The three strings are 8-bit text and are copied.
    CInputBox(const std::string& caption, const std::string& prompt, const std::string& value,
              QWidget* parent);

    // Shows the box and waits: IDOK for the OK button or Enter, IDCANCEL for the
    // Cancel button, Escape or the close box.
    int DoModal();
    // After IDOK: the field's whole text as it stood, untrimmed. After a cancel:
    // the initial value.
    std::string GetValue() const { return m_strValue; }

    void accept() override;

private:
    void OnInitDialog();

    std::string m_strCaption;
    std::string m_strPrompt;
    std::string m_strValue;
    QLineEdit* m_editValue = nullptr;
    QLabel* m_staticPrompt = nullptr;
    QPushButton* m_btnOk = nullptr;
};
