// SPDX-License-Identifier: MIT
#include "ui/AboutDlg.h"

#include "res/resource.h"
#include "ui/AppIcon.h"
#include "ui/DialogBuilder.h"

#include <QPushButton>

// Builds the About box from its template, then wires OK to accept(), which needs the button that
// BuildDialog has created.
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    const DialogControls controls = BuildDialog(*this, kAboutBoxTemplate);
    setWindowIcon(AppIcon());
    connect(qobject_cast<QPushButton*>(controls.at(IDOK)), &QPushButton::clicked, this,
            &QDialog::accept);
}
