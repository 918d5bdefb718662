// SPDX-License-Identifier: MIT
#include "ui/ProgressDialog.h"

#include "res/resource.h"
#include "ui/DialogBuilder.h"

#include <QProgressBar>

// Builds a window around one bar and keeps moving it apart from painting it: SetPos stores the
// value, DrawBar paints it.
CProgressDialog::CProgressDialog(QWidget* parent) : QDialog(parent) {
    const DialogControls controls = BuildDialog(*this, kProgressTemplate);
    m_progress = qobject_cast<QProgressBar*>(controls.at(IDC_PROGRESS));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
}

void CProgressDialog::SetPos(int percent) {
    // Keeps setValue() from painting at once; enabling updates again queues a paint event.
    m_progress->setUpdatesEnabled(false);
    m_progress->setValue(percent);
    m_progress->setUpdatesEnabled(true);
}

int CProgressDialog::GetPos() const {
    return m_progress->value();
}

void CProgressDialog::DrawBar() {
    // Paints before returning, without waiting for the event loop.
    m_progress->repaint();
}
