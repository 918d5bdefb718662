// SPDX-License-Identifier: MIT
#include "WindowUser.h"

#include "ModalBox.h"
#include "WindowProbe.h"

#include <QFileDialog>
#include <QLineEdit>

namespace {

// More than any handler opens; an unexpected extra box still gets an answer.
constexpr int kAnswersQueued = 6;

} // namespace

// A critical box reads "[Error] (stop) text"; any other icon shows its number, so a warning reads
// "[Error] (icon 2) text".
std::string BoxSeen(const std::string& caption, const std::string& text, QMessageBox::Icon icon) {
    std::string mark;
    if (icon == QMessageBox::Critical)
        mark = "(stop) ";
    else if (icon != QMessageBox::NoIcon)
        mark = "(icon " + std::to_string(icon) + ") ";
    return "[" + caption + "] " + mark + text;
}

ClickSeen WindowUser::Click(int buttonId) const {
    const std::size_t logBefore = LogMessages(m_dlg).size();
    // The log's length when each message box came up.
    std::vector<std::size_t> logAtBox;
    ModalBoxes boxes;
    const ModalBoxes::Action answer = [&](QWidget& box) {
        if (qobject_cast<QMessageBox*>(&box)) {
            // Taken before OK is pressed, so that lines written after the box closes sort behind
            // it.
            logAtBox.push_back(LogMessages(m_dlg).size());
            return ModalBoxes::Press(QMessageBox::Ok)(box);
        }
        if (qobject_cast<QFileDialog*>(&box))
            return ChooseFile(imagePath)(box);
        // An input box is known by its value field; a window without one is refused.
        auto* value = box.findChild<QLineEdit*>(QStringLiteral("IDC_VALUE"));
        if (!value)
            return false;
        value->setText(entry);
        return ModalBoxes::PressButtonText(QStringLiteral("OK"))(box);
    };
    // The same action serves each queued answer, since it decides by the kind of box it meets.
    for (int k = 0; k < kAnswersQueued; ++k)
        boxes.Answer(answer);

    ::Click(m_dlg, buttonId);

    ClickSeen result;
    const std::vector<std::string> log = LogMessages(m_dlg);
    std::size_t line = logBefore;
    std::size_t messageBox = 0;
    for (const ModalBoxSeen& box : boxes.Seen()) {
        result.modalWindows.push_back(box.className);
        result.allAnswered = result.allAnswered && box.answered;
        // Only message boxes have an entry in logAtBox, so other windows must not advance the
        // index.
        if (box.className != QLatin1String("QMessageBox"))
            continue;
        // A box that could not be answered has no place in the log: it goes last.
        const std::size_t logAtThisBox =
            messageBox < logAtBox.size() ? logAtBox[messageBox] : log.size();
        for (; line < logAtThisBox && line < log.size(); ++line)
            result.seen.push_back(log[line]);
        ++messageBox;
        result.seen.push_back(BoxSeen(box.caption.toStdString(), box.text.toStdString(), box.icon));
    }
    result.seen.insert(result.seen.end(), log.begin() + static_cast<std::ptrdiff_t>(line),
                       log.end());
    return result;
}
