// Answers the input box and the message boxes a Change handler opens, the moment each
// is shown, and records the message boxes. Fuzz runs cannot wait for a polling timer.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

struct MessageBoxSeen {
    QString caption;
    QString text;
    bool operator==(const MessageBoxSeen&) const = default;
};

class DialogAnswerer : public QObject {
public:
    // Watches every window of the application while it lives.
    DialogAnswerer();
    ~DialogAnswerer() override;

    // Typed into the next input box, which is then confirmed with OK.
    void SetEntry(const QString& entry) { m_entry = entry; }
    // The entry as the input box's field held it when OK was pressed.
    const QString& EntryShown() const { return m_entryShown; }
    // Message boxes since the last Reset, each closed with OK.
    const std::vector<MessageBoxSeen>& MessageBoxes() const { return m_messageBoxes; }
    int InputBoxes() const { return m_inputBoxes; }
    void Reset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Answer(QWidget& box);

    QString m_entry;
    QString m_entryShown;
    std::vector<MessageBoxSeen> m_messageBoxes;
    int m_inputBoxes = 0;
};
