// SPDX-License-Identifier: MIT
#include "ModalBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPushButton>
#include <QTest>

namespace {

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
    return seen;
}

QAbstractButton* FindButton(QWidget& box, const QString& text) {
    for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

void Dismiss(QWidget& box) {
    if (auto* dialog = qobject_cast<QDialog*>(&box))
        dialog->reject();
    else
        box.close();
}

} // namespace

ModalBoxes::ModalBoxes() {
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalBoxes::Poll);
    m_timer.start();
}

ModalBoxes::~ModalBoxes() = default;

void ModalBoxes::Answer(Action action) {
    m_pending.push_back(std::move(action));
}

bool ModalBoxes::WaitForAll(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!m_pending.empty() && !deadline.hasExpired())
        QTest::qWait(10);
    return m_pending.empty();
}

void ModalBoxes::Poll() {
    QWidget* box = QApplication::activeModalWidget();
    // A box just answered may still be modal until its exec() returns.
    if (!box || !box->isVisible() || box == m_lastAnswered)
        return;
    m_lastAnswered = box;
    m_seen.push_back(Describe(*box));
    const std::size_t index = m_seen.size() - 1;
    m_seen[index].expected = !m_pending.empty();
    Action action = m_pending.empty() ? Action() : std::move(m_pending.front());
    if (!m_pending.empty())
        m_pending.pop_front();
    // Answered from an event of its own, so that an answer which opens a nested event
    // loop does not block this timer.
    QMetaObject::invokeMethod(
        this,
        [this, index, action = std::move(action), target = QPointer<QWidget>(box)] {
            if (!target)
                return;
            m_seen[index].answered = action && action(*target);
            if (!m_seen[index].answered)
                Dismiss(*target);
        },
        Qt::QueuedConnection);
}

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
        QWidget* target = box.focusWidget() ? box.focusWidget() : &box;
        QTest::keyClick(target, key);
        return true;
    };
}

ModalBoxes::Action ModalBoxes::CloseWindow() {
    return [](QWidget& box) { return box.close(); };
}
