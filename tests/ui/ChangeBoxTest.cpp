// SPDX-License-Identifier: MIT
// The Change buttons' window part: the input box with its prompt and the cached
// value, cancelling, and the message boxes and log lines of a change painted in the
// order the core reports them. The changes themselves are tested without a window in
// tests/core.
#include "ExpectedBlocks.h"
#include "MainWindowFixture.h"
#include "ModalBox.h"
#include "ModelKeyboard.h"
#include "core/DeviceInfo.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace {

using ChangeHandler = void (CKestaKeyboardUpdateDlg::*)();

constexpr Address kKeyboardAddress{'K', 'B', 'D', '0', '1'};
constexpr std::uint8_t kKeyboardCapacityUnits = 120;

KeyboardSettings Keyboard() {
    KeyboardSettings settings;
    settings.address = kKeyboardAddress;
    settings.capacityUnits = kKeyboardCapacityUnits;
    return settings;
}

QLineEdit* ValueField(QWidget& box) {
    return box.findChild<QLineEdit*>(QStringLiteral("IDC_VALUE"));
}

// Puts the text into the box's field, as far as the field takes it, and presses OK.
ModalBoxes::Action EnterThenOk(const QString& text) {
    return [text](QWidget& box) {
        ValueField(box)->setText(text);
        return ModalBoxes::PressButtonText(QStringLiteral("OK"))(box);
    };
}

// One Change handler run through the window, as the user met it.
struct ChangeRun {
    // The input box as it came up.
    QString prompt;
    QString initialValue;
    // The log when the message box came up, if one did.
    QStringList logAtMessageBox;
    const QWidget* messageBoxOwner = nullptr;
    std::vector<ModalBoxSeen> boxes;
};

class ChangeBoxTest : public MainWindowTest {
protected:
    // The caches hold the keyboard's values from an earlier refresh.
    void SetUp() override {
        MainWindowTest::SetUp();
        g_address = kKeyboardAddress;
        g_batteryCapacity = kKeyboardCapacityUnits;
    }

    // Runs the handler; the input box gets `answer`, a message box after it OK.
    ChangeRun RunChange(ChangeHandler handler, ModalBoxes::Action answer) {
        return RunChange([&] { ((*m_dlg).*handler)(); }, std::move(answer));
    }

    // Clicks the button, enabled as a connected window has it: the click reaches the
    // handler through the window's table of buttons and handlers.
    ChangeRun ClickChange(int buttonId, ModalBoxes::Action answer) {
        m_dlg->GetDlgItem(buttonId)->setEnabled(true);
        return RunChange([&] { Click(buttonId); }, std::move(answer));
    }

    ChangeRun RunChange(const std::function<void()>& start, ModalBoxes::Action answer) {
        ChangeRun run;
        ModalBoxes boxes;
        boxes.Answer([&](QWidget& box) {
            run.prompt = box.findChild<QLabel*>(QStringLiteral("IDC_PROMPT"))->text();
            run.initialValue = ValueField(box)->text();
            return answer(box);
        });
        boxes.Answer([&](QWidget& box) {
            run.logAtMessageBox = LogMessages();
            run.messageBoxOwner = box.parentWidget();
            return ModalBoxes::Press(QMessageBox::Ok)(box);
        });
        start();
        run.boxes = boxes.Seen();
        if (!run.boxes.empty()) {
            EXPECT_EQ(run.boxes[0].className, "CInputBox");
            EXPECT_EQ(run.boxes[0].caption, "Enter value");
        }
        return run;
    }

    // The box after the input box: a plain one of the main window, with OK only.
    void ExpectMessageBox(const ChangeRun& run, const QString& caption, const QString& text) {
        ASSERT_EQ(run.boxes.size(), 2u) << "the input box and one message box";
        const ModalBoxSeen& message = run.boxes[1];
        EXPECT_EQ(message.caption, caption);
        EXPECT_EQ(message.text, text);
        EXPECT_EQ(message.icon, QMessageBox::NoIcon);
        EXPECT_EQ(message.buttons, QStringList{QStringLiteral("OK")});
        EXPECT_EQ(run.messageBoxOwner, m_dlg.get()) << "the message box belongs to the main window";
    }

    ModelKeyboard keyboard{Keyboard()};
};

struct BoxCase {
    const char* name;
    int buttonId;
    int fieldId;
    const char* prompt;
    // The caches hold the keyboard's values, so the box starts from them.
    const char* initialValue;
};

void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << c.name;
}

class ChangeBox : public ChangeBoxTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(ChangeBox, AsksWithThePromptFromTheCacheAndCancelSendsNothing) {
    const BoxCase& c = GetParam();

    const ChangeRun run =
        ClickChange(c.buttonId, ModalBoxes::PressButtonText(QStringLiteral("Cancel")));

    EXPECT_EQ(run.boxes.size(), 1u) << "only the input box";
    EXPECT_EQ(run.prompt, c.prompt);
    EXPECT_EQ(run.initialValue, c.initialValue);
    EXPECT_TRUE(keyboard.Written().empty());
    EXPECT_TRUE(LogMessages().isEmpty());
    EXPECT_EQ(Field(c.fieldId)->text(), "");
}

INSTANTIATE_TEST_SUITE_P(Buttons, ChangeBox,
                         testing::Values(BoxCase{"Address", IDC_CHANGE_ADDRESS, IDC_ADDRESS,
                                                 "Address (5 characters):", "KBD01"},
                                         BoxCase{"Battery", IDC_CHANGE_BATTERY, IDC_BATTERY,
                                                 "Capacity (10 - 2550) [mAh]:", "1200"}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the boxes start from: the caches, which hold zeros until a read. The box
// shows the cached text up to its first zero byte.
struct StartCase {
    const char* name;
    ChangeHandler handler;
    Address cachedAddress;
    std::uint8_t cachedCapacityUnits;
    const char* initialValue;
    const char* refusal;
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

class ChangeStart : public ChangeBoxTest, public testing::WithParamInterface<StartCase> {};

TEST_P(ChangeStart, EnterOnTheInitialValueGivesTheRefusal) {
    const StartCase& c = GetParam();
    g_address = c.cachedAddress;
    g_batteryCapacity = c.cachedCapacityUnits;

    const ChangeRun run = RunChange(c.handler, ModalBoxes::PressKey(Qt::Key_Return));

    EXPECT_EQ(run.initialValue, c.initialValue);
    ExpectMessageBox(run, QStringLiteral("Error"), c.refusal);
    EXPECT_TRUE(LogMessages().isEmpty());
    EXPECT_TRUE(keyboard.Written().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Caches, ChangeStart,
    testing::Values(
        StartCase{"NoAddressReadYet", &CKestaKeyboardUpdateDlg::OnBnClickedChangeAddress, Address{},
                  0, "", "Required address length: 5 characters!"},
        StartCase{"AddressWithAZeroByte", &CKestaKeyboardUpdateDlg::OnBnClickedChangeAddress,
                  Address{'A', 'B', 0, 'D', 'E'}, 0, "AB",
                  "Required address length: 5 characters!"},
        StartCase{"NoCapacityReadYet", &CKestaKeyboardUpdateDlg::OnBnClickedChangeBattery,
                  Address{}, 0, "0", "Required values: 10 - 2550"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangeBoxTest, WriteModeFailureShowsTheBoxBeforeTheLogLine) {
    keyboard.failingWrites = {CMD_WRITE_ENABLE};

    const ChangeRun run = RunChange(&CKestaKeyboardUpdateDlg::OnBnClickedChangeAddress,
                                    EnterThenOk(QStringLiteral("ABCDE")));

    ExpectMessageBox(run, QStringLiteral("Error!"),
                     QStringLiteral("ERROR! Can't switch to write mode!"));
    EXPECT_TRUE(run.logAtMessageBox.isEmpty());
    EXPECT_EQ(LogMessages(), QStringList{QStringLiteral("ERROR! Can't switch to write mode!")});
    EXPECT_EQ(keyboard.Written(), std::vector<CommandBlock>{WriteEnableBlock()});
}

TEST_F(ChangeBoxTest, SetAddressFailureShowsTheLogLineBeforeTheBox) {
    keyboard.failingWrites = {CMD_SET_ADDRESS};

    const ChangeRun run = RunChange(&CKestaKeyboardUpdateDlg::OnBnClickedChangeAddress,
                                    EnterThenOk(QStringLiteral("ABCDE")));

    ExpectMessageBox(run, QStringLiteral("Error!"), QStringLiteral("ERROR! Address not changed!"));
    EXPECT_EQ(run.logAtMessageBox, QStringList{QStringLiteral("ERROR! Address not changed!")});
    EXPECT_EQ(LogMessages(), run.logAtMessageBox);
    EXPECT_EQ(Field(IDC_ADDRESS)->text(), "");
}

// Text of 100 KB behind a number. The field takes 32,767 characters, like the
// platform's edit fields by default; the number counts, and the success line quotes
// what the field held.
TEST_F(ChangeBoxTest, CapacityFieldHoldsPartOfAHundredKilobytesAndTheLineQuotesIt) {
    const std::string longText = "1200" + std::string(100 * 1024, 'x');
    constexpr std::size_t kFieldLimit = 32767;

    const ChangeRun run = RunChange(&CKestaKeyboardUpdateDlg::OnBnClickedChangeBattery,
                                    EnterThenOk(QString::fromStdString(longText)));

    EXPECT_EQ(run.boxes.size(), 1u) << "only the input box";
    EXPECT_EQ(LogMessages(),
              QStringList{QString::fromStdString("Battery capacity succesfully changed to " +
                                                 longText.substr(0, kFieldLimit) + "!")});
    EXPECT_EQ(Field(IDC_BATTERY)->text(), "1200");
    CommandBlock setCapacity;
    BuildSetBatteryCapacity(setCapacity, 120);
    EXPECT_EQ(keyboard.Written(),
              Blocks({{WriteEnableBlock(), setCapacity}, RefreshBlocks(kKeyboardAddress)}));
}

} // namespace
