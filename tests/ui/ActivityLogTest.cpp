// SPDX-License-Identifier: MIT
// AddLog: stamps, separators, caret and selection, undo, and a failing clock.
#include "MainWindowFixture.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <limits>
#include <stdexcept>

namespace {

// The log's clock is a plain function with no state of its own, so the time it reports is kept
// here and set by the tests.
std::time_t g_now = 0;
std::time_t SteppedClock() {
    return g_now;
}

class ActivityLogTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        m_dlg->SetLogClock(SteppedClock);
    }
    // Sets the clock first, since AddLog reads it for the stamp. The time stays set for later
    // calls.
    void AddAt(std::time_t when, const std::string& message) {
        g_now = when;
        m_dlg->AddLog(message);
    }
};

TEST_F(ActivityLogTest, LinesAreJoinedByOneBreakWithNoneBeforeOrAfter) {
    AddAt(LocalTime(14, 3, 7), "Connected.");
    EXPECT_EQ(Log()->toPlainText(), "14:03:07: Connected.");
    AddAt(LocalTime(14, 5, 30), "Disconnected.");
    EXPECT_EQ(Log()->toPlainText(), "14:03:07: Connected.\n14:05:30: Disconnected.");
    // Two blocks for two messages: a break after the last line would make a third, empty one.
    EXPECT_EQ(Log()->document()->blockCount(), 2);
}

// The times run backwards on purpose: lines stay in the order they were added. An empty message
// still gets its stamp and the space behind it.
TEST_F(ActivityLogTest, StampsHaveLeadingZerosAndRunFromMidnight) {
    AddAt(LocalTime(9, 5, 3), "early");
    AddAt(LocalTime(0, 0, 0), "midnight");
    AddAt(LocalTime(23, 59, 59), "late");
    AddAt(LocalTime(9, 5, 3), "");
    EXPECT_EQ(LogLines(), (QStringList{"09:05:03: early", "00:00:00: midnight", "23:59:59: late",
                                       "09:05:03: "}));
}

TEST_F(ActivityLogTest, MessagesAreTakenUnchanged) {
    // Tags, the percent sign, the tab and the outer spaces would each change if the text were read
    // as HTML, used as a format or trimmed.
    AddAt(LocalTime(10, 0, 0), "  ERROR! <b>not bold</b> & 100% \t tab  ");
    EXPECT_EQ(LogLines(), QStringList{"10:00:00:   ERROR! <b>not bold</b> & 100% \t tab  "});
}

TEST_F(ActivityLogTest, GivesUpTheUsersSelectionAndLeavesTheCaretAtTheEnd) {
    AddAt(LocalTime(10, 0, 0), "first line");
    AddAt(LocalTime(10, 0, 1), "second line");
    QTextCursor selection(Log()->document());
    // Positions 2 to 8 lie inside the first line's stamp, so text inserted at the user's cursor
    // would replace part of it.
    selection.setPosition(2);
    selection.setPosition(8, QTextCursor::KeepAnchor);
    Log()->setTextCursor(selection);

    AddAt(LocalTime(10, 0, 2), "third");
    const QTextCursor caret = Log()->textCursor();
    EXPECT_FALSE(caret.hasSelection());
    EXPECT_TRUE(caret.atEnd());
    EXPECT_EQ(LogMessages(), (QStringList{"first line", "second line", "third"}));
}

TEST_F(ActivityLogTest, KeepsNoUndoRecord) {
    AddAt(LocalTime(10, 0, 0), "one");
    AddAt(LocalTime(10, 0, 1), "two");
    EXPECT_FALSE(Log()->document()->isUndoAvailable());
    // Undo is also called outright: the text must survive it, whatever the document reports.
    Log()->undo();
    EXPECT_EQ(LogMessages(), (QStringList{"one", "two"}));
}

TEST_F(ActivityLogTest, ScrollsTheNewLineIntoView) {
    // 200 lines of more than 300 characters overflow the view both ways, so both scroll bars have
    // to move.
    for (int i = 0; i < 200; ++i)
        AddAt(LocalTime(10, 0, 0), "line " + std::to_string(i) + std::string(300, '.'));
    EXPECT_GT(Log()->verticalScrollBar()->value(), 0);
    // cursorRect is in viewport coordinates, so it can be compared with the viewport's own
    // rectangle.
    EXPECT_TRUE(Log()->viewport()->rect().contains(Log()->cursorRect()));
    QScrollBar* horizontal = Log()->horizontalScrollBar();
    EXPECT_GT(horizontal->value(), 0); // the end of the long last line is in view
}

// A clock outside what the local-time conversion accepts: the separator has been
// written, the stamp and the message are not.
TEST_F(ActivityLogTest, UnconvertibleTimeFailsAfterTheSeparator) {
    // With a 64-bit time_t this lies so far ahead that the year does not fit the int of a tm.
    const std::time_t unconvertible = std::numeric_limits<std::time_t>::max();
    g_now = unconvertible;
    EXPECT_THROW(m_dlg->AddLog("lost"), std::invalid_argument);
    // The log was empty, so there was no separator to write and nothing is left behind.
    EXPECT_TRUE(Log()->toPlainText().isEmpty());

    AddAt(LocalTime(10, 0, 0), "kept");
    // AddAt has just put the clock at a valid time, so the bad one is set again.
    g_now = unconvertible;
    EXPECT_THROW(m_dlg->AddLog("lost"), std::invalid_argument);
    // Here a line came before, and its separator stays although the message is lost.
    EXPECT_EQ(Log()->toPlainText(), "10:00:00: kept\n");
}

} // namespace
