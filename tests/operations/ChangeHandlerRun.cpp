#include "ChangeHandlerRun.h"

#include "DeviceInfo.h"
#include "MainWindowProbe.h"
#include "ModalBox.h"
#include "ScriptedKeyboard.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

std::string EightBit(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

} // namespace

ChangeRun RunChange(ChangeHandler handler, const ChangeRow& row) {
    g_address = kKeyboardAddress;
    g_batteryCapacity = kKeyboardCapacityUnits;
    CKestaKeyboardUpdateDlg dlg;
    ScriptedKeyboard keyboard;
    keyboard.failingWrites = row.failingWrites;
    keyboard.failingReads = row.failingReads;

    ChangeRun run;
    std::vector<std::string> logAtMessageBox;
    const QWidget* messageBoxOwner = nullptr;
    ModalBoxes boxes;
    boxes.Answer([&](QWidget& box) {
        auto* field = box.findChild<QLineEdit*>(QStringLiteral("IDC_VALUE"));
        run.prompt = box.findChild<QLabel*>(QStringLiteral("IDC_PROMPT"))->text();
        run.initialValue = field->text();
        if (!row.entry)
            return ModalBoxes::PressButtonText(QStringLiteral("Cancel"))(box);
        field->setText(*row.entry);
        return ModalBoxes::PressButtonText(QStringLiteral("OK"))(box);
    });
    boxes.Answer([&](QWidget& box) {
        logAtMessageBox = LogMessages(dlg);
        messageBoxOwner = box.parentWidget();
        return ModalBoxes::Press(QMessageBox::Ok)(box);
    });

    (dlg.*handler)();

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
    return run;
}

CommandBlock WriteEnableBlock() {
    CommandBlock block;
    BuildWriteEnable(block);
    return block;
}

std::vector<CommandBlock> Blocks(std::initializer_list<std::vector<CommandBlock>> parts) {
    std::vector<CommandBlock> blocks;
    for (const auto& part : parts)
        blocks.insert(blocks.end(), part.begin(), part.end());
    return blocks;
}
