/*
 * An application-wide event filter notices when an input box or message box window is shown and
 * queues Answer for it. Answer then records what the box holds, fills in the entry where there is
 * a field, and clicks OK. The records build up until Reset, and the entry must be set before the
 * box is answered.
 */
#include "DialogAnswerer.h"

#include "InputBox.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "DialogAnswerer: %s\n", what);
    std::abort();
}

} // namespace

DialogAnswerer::DialogAnswerer() {
    qApp->installEventFilter(this);
}

DialogAnswerer::~DialogAnswerer() {
    qApp->removeEventFilter(this);
}

// m_entry stays, so later input boxes get the same text until SetEntry changes it.
void DialogAnswerer::Reset() {
    m_entryShown.clear();
    m_messageBoxes.clear();
    m_inputBoxes = 0;
}

bool DialogAnswerer::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && widget && widget->isWindow() &&
        (qobject_cast<CInputBox*>(widget) || qobject_cast<QMessageBox*>(widget))) {
        // Answered once its exec() runs its event loop.
        QMetaObject::invokeMethod(
            this,
            [this, box = QPointer<QWidget>(widget)] {
                // The QPointer is null if the box was destroyed before this queued call ran.
                if (box)
                    Answer(*box);
            },
            Qt::QueuedConnection);
    }
    return false;
}

void DialogAnswerer::Answer(QWidget& box) {
    if (auto* messageBox = qobject_cast<QMessageBox*>(&box)) {
        m_messageBoxes.push_back({messageBox->windowTitle(), messageBox->text()});
        QAbstractButton* ok = messageBox->button(QMessageBox::Ok);
        if (!ok)
            Fail("a message box without an OK button");
        ok->click();
        return;
    }
    ++m_inputBoxes;
    auto* field = box.findChild<QLineEdit*>(QStringLiteral("IDC_VALUE"));
    auto* ok = box.findChild<QPushButton*>(QStringLiteral("IDOK"));
    if (!field || !ok)
        Fail("an input box without its field or OK button");
    field->setText(m_entry);
    // Read back because the field can alter what it is given, for example by cutting it to its
    // maximum length.
    m_entryShown = field->text();
    ok->click();
}
