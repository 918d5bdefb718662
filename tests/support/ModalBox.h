// SPDX-License-Identifier: MIT
// Answers the modal boxes and popup menus that code under test opens, one after the
// other, and records what each showed. It watches the application's events: a modal
// window is answered once it has become the active window, a popup menu once it is
// shown, each from an event posted then, so inside the nested event loop of its
// exec() and after it has the focus. Nothing is polled: a box that opens during a
// call has been answered when the call returns.
//
//     ModalBoxes boxes;
//     boxes.Answer(ModalBoxes::Press(QMessageBox::Ok));
//     QTest::mouseClick(connectButton, Qt::LeftButton); // opens and closes the box
//     ASSERT_EQ(boxes.Seen().size(), 1u);
//     EXPECT_EQ(boxes.Seen()[0].text, "...");
//
// Record here, assert after the code under test has returned.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// What a modal box showed when it came up.
struct ModalBoxSeen {
    QString className;  // e.g. "QMessageBox", "CAboutDlg", "QMenu"
    QString objectName; // the template's id name for built dialogs
    QString ownerName;  // objectName of its parent window, "" when it has none
    QString caption;    // window title
    QString text;       // QMessageBox::text(), empty for other widgets
    QMessageBox::Icon icon = QMessageBox::NoIcon; // NoIcon for other widgets
    QStringList buttons;   // texts of the QPushButtons in it, in child order; a menu's
                           // items ("-" for a separator)
    bool expected = true;  // false: it opened with no answer queued
    bool answered = false; // false: the answer could not be given (no such button, or
                           // none queued); the box was then rejected so no test hangs
};

class ModalBoxes : public QObject {
public:
    // What to do with a box; it receives the active modal widget and returns false
    // when it could not do it.
    using Action = std::function<bool(QWidget& box)>;

    // Starts watching at once.
    ModalBoxes();
    ~ModalBoxes() override;

    // Queues the answer to the next modal box that opens.
    void Answer(Action action);

    // A modal window that the test runs itself (say, the main window with exec()) is
    // neither recorded nor answered.
    void LeaveAlone(const QWidget& window);

    // Every box seen so far, in order, including boxes that opened with no answer
    // queued (expected == false), which are rejected so that no test hangs.
    const std::vector<ModalBoxSeen>& Seen() const { return m_seen; }

    // Runs the event loop until every queued answer was given or timeoutMs passed;
    // true when none is left. Only needed for boxes that open from a later event.
    bool WaitForAll(int timeoutMs = 5000);

    // Clicks a QMessageBox's standard button.
    static Action Press(QMessageBox::StandardButton button);
    // Clicks the box's button with this text (e.g. "OK" in a built dialog).
    static Action PressButtonText(const QString& text);
    // Sends a key press to the widget that has the focus in the box.
    static Action PressKey(Qt::Key key);
    // Closes the box through its window close request (the title bar's close box).
    static Action CloseWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Take(QWidget& box);

    std::deque<Action> m_pending;
    std::vector<ModalBoxSeen> m_seen;
    std::vector<QPointer<QWidget>> m_taken; // shown now, recorded once however often activated
    std::vector<const QWidget*> m_leftAlone;
};
