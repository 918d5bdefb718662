// SPDX-License-Identifier: MIT
#include "ui/InputBox.h"

#include "res/resource.h"
#include "ui/DialogBuilder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CInputBox::CInputBox(const std::string& caption, const std::string& prompt,
                     const std::string& value, QWidget* parent)
    : QDialog(parent), m_strCaption(caption), m_strPrompt(prompt), m_strValue(value) {
    const DialogControls controls = BuildDialog(*this, kInputBoxTemplate);
    m_editValue = ControlOf<QLineEdit>(controls, IDC_VALUE);
    m_staticPrompt = ControlOf<QLabel>(controls, IDC_PROMPT);
    m_btnOk = ControlOf<QPushButton>(controls, IDOK);
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ControlOf<QPushButton>(controls, IDCANCEL), &QPushButton::clicked, this,
            &QDialog::reject);
}

int CInputBox::DoModal() {
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CInputBox::OnInitDialog() {
    // The field takes the value as a zero-terminated string: a zero byte ends it.
    m_editValue->setText(QString::fromLocal8Bit(m_strValue.c_str()));
    setWindowTitle(QString::fromLocal8Bit(m_strCaption.c_str()));
    m_staticPrompt->setText(QString::fromLocal8Bit(m_strPrompt.c_str()));
    // OK is the first tab stop and has the focus, so Enter confirms the value as shown.
    m_btnOk->setFocus(Qt::OtherFocusReason);
}

void CInputBox::accept() {
    // Entered text becomes 8-bit text in the locale's encoding (UTF-8 on current
    // Linux systems): the callers count its length in these bytes and send them.
    m_strValue = m_editValue->text().toLocal8Bit().toStdString();
    QDialog::accept();
}
