#include "AboutDlg.h"

#include "AppIcon.h"
#include "DialogBuilder.h"
#include "resource.h"

#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    const DialogControls controls = BuildDialog(*this, kAboutBoxTemplate);
    setWindowIcon(AppIcon());
    connect(qobject_cast<QPushButton*>(controls.at(IDOK)), &QPushButton::clicked, this,
            &QDialog::accept);
}
