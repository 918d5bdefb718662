/*
 * Plays one Change handler from click to result and turns what happened into values a test can
 * compare. ExpectRow converts a table row into an answer for the input box, calls RunChange and
 * checks the outcome. RunChange fills the global caches, builds the window and keyboard, queues
 * answers for the boxes and only then calls the handler. It merges log lines and the message box
 * into one sequence by noting how long the log was when the box appeared.
 */
#include "ChangeHandlerRun.h"

#include "DeviceInfo.h"
#include "ExpectedBlocks.h"
#include "WindowProbe.h"
#include "ScriptedKeyboard.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// LogMessages converts with the same local 8-bit encoding, so box texts and log lines can stand in
// one list and be compared byte for byte.
std::string EightBit(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

// findChild gives null when the box has no such field, and the callers use the result at once.
QLineEdit* ValueField(QWidget& box) {
    return box.findChild<QLineEdit*>(QStringLiteral("IDC_VALUE"));
}

} // namespace

ChangeRun RunChange(const ChangeSetup& setup) {
    // The caches are globals that outlast a run, so both are set each time; otherwise the box
    // could start from values left by an earlier test.
    g_address = setup.cachedAddress;
    g_batteryCapacity = setup.cachedCapacityUnits;
    CKestaKeyboardUpdateDlg dlg;
    ScriptedKeyboard keyboard;
    keyboard.failingWrites = setup.failingWrites;
    keyboard.failingReads = setup.failingReads;

    ChangeRun run;
    std::vector<std::string> logAtMessageBox;
    const QWidget* messageBoxOwner = nullptr;
    // The handler blocks while a modal box is open, so both answers must be queued before it is
    // called. The first serves the input box, the second a message box if one comes.
    ModalBoxes boxes;
    boxes.Answer([&](QWidget& box) {
        run.prompt = box.findChild<QLabel*>(QStringLiteral("IDC_PROMPT"))->text();
        run.initialValue = ValueField(box)->text();
        return setup.inputAnswer(box);
    });
    boxes.Answer([&](QWidget& box) {
        // This snapshot is what places the box in the sequence. With one line logged now and four
        // at the end, the box becomes the second of five entries.
        logAtMessageBox = LogMessages(dlg);
        messageBoxOwner = box.parentWidget();
        return ModalBoxes::Press(QMessageBox::Ok)(box);
    });

    (dlg.*setup.handler)();

    const std::vector<ModalBoxSeen>& seen = boxes.Seen();
    const std::vector<std::string> log = LogMessages(dlg);
    EXPECT_LE(seen.size(), 2u) << "at most the input box and one message box";
    if (!seen.empty()) {
        EXPECT_EQ(seen[0].className, "CInputBox");
        EXPECT_EQ(seen[0].caption, "Enter value");
    }
    if (seen.size() < 2) {
        run.seen = log;
    } else {
        const ModalBoxSeen& message = seen[1];
        EXPECT_EQ(message.icon, QMessageBox::NoIcon);
        EXPECT_EQ(message.buttons, QStringList{QStringLiteral("OK")});
        EXPECT_EQ(messageBoxOwner, &dlg) << "the message box belongs to the main window";
        run.seen = logAtMessageBox;
        run.seen.push_back("[" + EightBit(message.caption) + "] " + EightBit(message.text));
        EXPECT_LE(logAtMessageBox.size(), log.size());
        for (std::size_t i = logAtMessageBox.size(); i < log.size(); ++i)
            run.seen.push_back(log[i]);
    }
    run.sent = keyboard.Written();
    run.fieldAfter = FieldText(dlg, setup.fieldId);
    return run;
}

void ExpectRow(const ChangeTable& table, const ChangeRow& row) {
    const std::optional<QString> entry = row.entry;
    ModalBoxes::Action answer = [entry](QWidget& box) {
        if (!entry)
            return ModalBoxes::PressButtonText(QStringLiteral("Cancel"))(box);
        ValueField(box)->setText(*entry);
        return ModalBoxes::PressButtonText(QStringLiteral("OK"))(box);
    };
    // The cached values keep their defaults here, so table.initialValue must match KBD01 or 120
    // units.
    const ChangeRun run = RunChange({.handler = table.handler,
                                     .fieldId = table.fieldId,
                                     .inputAnswer = answer,
                                     .failingWrites = row.failingWrites,
                                     .failingReads = row.failingReads});

    EXPECT_EQ(run.prompt, table.prompt);
    EXPECT_EQ(run.initialValue, table.initialValue);
    EXPECT_EQ(run.seen, row.seen);
    EXPECT_EQ(run.sent, row.sent);
    EXPECT_EQ(run.fieldAfter, row.fieldAfter);
}
