// SPDX-License-Identifier: MIT
#include "ModalBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

// Copies what the box shows while it is open, so a test can check it after the box has gone.
ModalBoxSeen Describe(QWidget& box) {
    ModalBoxSeen seen;
    seen.className = QString::fromLatin1(box.metaObject()->className());
    seen.objectName = box.objectName();
    if (const QWidget* owner = box.parentWidget())
        seen.ownerName = owner->objectName();
    seen.caption = box.windowTitle();
    if (auto* messageBox = qobject_cast<QMessageBox*>(&box)) {
        seen.text = messageBox->text();
        seen.icon = messageBox->icon();
    }
    for (QPushButton* button : box.findChildren<QPushButton*>())
        seen.buttons << button->text();
    // A menu's entries are actions, not push buttons, so they are listed here in their order, with
    // "-" for a separator.
    if (auto* menu = qobject_cast<QMenu*>(&box))
        for (QAction* item : menu->actions())
            seen.buttons << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return seen;
}

// The match is exact, including any & that marks a mnemonic.
QAbstractButton* FindButton(QWidget& box, const QString& text) {
    for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Rejecting a dialog ends its exec() with the rejected result; other widgets, such as a menu, are
// just closed.
void Dismiss(QWidget& box) {
    if (auto* dialog = qobject_cast<QDialog*>(&box))
        dialog->reject();
    else
        box.close();
}

} // namespace

ModalBoxes::ModalBoxes() {
    // A filter on the application sees the events of every widget, so a box opened deep inside a
    // call is caught without the test holding a pointer to it.
    QApplication::instance()->installEventFilter(this);
}

ModalBoxes::~ModalBoxes() {
    QApplication::instance()->removeEventFilter(this);
}

// Answers are used first in, first out, one for each box taken.
void ModalBoxes::Answer(Action action) {
    m_pending.push_back(std::move(action));
}

// Call this before the window is activated, since a box is taken at its first activation.
void ModalBoxes::LeaveAlone(const QWidget& window) {
    m_leftAlone.push_back(&window);
}

bool ModalBoxes::WaitForAll(int timeoutMs) {
    // An answer leaves the queue when a box takes it, so true means that all were handed out; the
    // last may not have run yet.
    return QTest::qWaitFor([this] { return m_pending.empty(); }, timeoutMs);
}

bool ModalBoxes::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const auto taken = std::find(m_taken.begin(), m_taken.end(), widget);
    // A window shown again (the same dialog run twice) is a new box.
    if (event->type() == QEvent::Hide && taken != m_taken.end()) {
        m_taken.erase(taken);
        return false;
    }
    // A dialog is active before it has the focus; the answer, posted now, comes after.
    const bool modalBox =
        event->type() == QEvent::WindowActivate && widget->isWindow() && widget->isModal();
    // A popup menu is never the active window; it takes the keys from when it shows.
    const bool popupMenu =
        event->type() == QEvent::Show && qobject_cast<QMenu*>(widget) && widget->isWindow();
    // A box is activated again when a second box above it closes. Its entry in m_taken keeps that
    // from using up another answer.
    if ((modalBox || popupMenu) &&
        std::find(m_leftAlone.begin(), m_leftAlone.end(), widget) == m_leftAlone.end() &&
        taken == m_taken.end())
        Take(*widget);
    // The filter only watches; the widget still gets its event.
    return false;
}

void ModalBoxes::Take(QWidget& box) {
    m_taken.emplace_back(&box);
    m_seen.push_back(Describe(box));
    // An index, not a reference: another box may be added to m_seen before the queued answer runs,
    // and that can move the elements.
    const std::size_t index = m_seen.size() - 1;
    m_seen[index].expected = !m_pending.empty();
    // With no answer waiting the action stays empty, and the queued call then dismisses the box,
    // so an unexpected box does not block the test in its modal loop.
    Action action = m_pending.empty() ? Action() : std::move(m_pending.front());
    if (!m_pending.empty())
        m_pending.pop_front();
    // Queued, so the answer runs from the event loop once the current event has been handled. It
    // is dropped if this object goes first, and the QPointer covers a box destroyed in the
    // meantime.
    QMetaObject::invokeMethod(
        this,
        [this, index, action = std::move(action), target = QPointer<QWidget>(&box)] {
            if (!target)
                return;
            m_seen[index].answered = action && action(*target);
            if (!m_seen[index].answered)
                Dismiss(*target);
        },
        Qt::QueuedConnection);
}

// A box that is no message box, or lacks the button, makes the action return false; Take then
// dismisses it and leaves it marked as not answered.
ModalBoxes::Action ModalBoxes::Press(QMessageBox::StandardButton button) {
    return [button](QWidget& box) {
        auto* messageBox = qobject_cast<QMessageBox*>(&box);
        QAbstractButton* found = messageBox ? messageBox->button(button) : nullptr;
        if (found)
            found->click();
        return found != nullptr;
    };
}

ModalBoxes::Action ModalBoxes::PressButtonText(const QString& text) {
    return [text](QWidget& box) {
        QAbstractButton* button = FindButton(box, text);
        if (button)
            button->click();
        return button != nullptr;
    };
}

ModalBoxes::Action ModalBoxes::PressKey(Qt::Key key) {
    return [key](QWidget& box) {
        // Without a focused child the key goes to the box itself. The answer counts as given
        // whatever the key does.
        QWidget* target = box.focusWidget() ? box.focusWidget() : &box;
        QTest::keyClick(target, key);
        return true;
    };
}

ModalBoxes::Action ModalBoxes::CloseWindow() {
    // close() returns false when the window refuses, and Take then falls back to dismissing it.
    return [](QWidget& box) { return box.close(); };
}
