// SPDX-License-Identifier: MIT
// The main window driven with real messages against the keyboard model: Connect and
// Disconnect, the two Change boxes, the firmware update with its progress window, a
// close or quit request, a session end and a posted command while the flash is written,
// the About box from the system menu, an error that escapes a handler, the wait cursor,
// and the progress on the taskbar button.
#include "ExpectedBlocks.h"
#include "FirmwareImage.h"
#include "MainWindowFixture.h"
#include "UpdateBlocks.h"
#include "core/DeviceInfo.h"
#include "device/CFile.h"
#include "device/windows/WideText.h"
#include "res/StringTable.h"
#include "win32/ChildWindow.h"
#include "win32/TaskbarProgress.h"

#include <algorithm>
#include <commctrl.h>
#include <commdlg.h>
#include <cstdio>
#include <ctime>
#include <dlgs.h>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <limits>
#include <map>
#include <stdexcept>

using testing::AnyOf;
using testing::ElementsAre;

namespace {

constexpr int kFieldIds[] = {IDC_ADDRESS, IDC_BATTERY, IDC_FW_VERSION, IDC_BOOT_VERSION,
                             IDC_UPDATER_VERSION};

} // namespace

class WindowTest : public MainWindowTest {
protected:
    std::vector<std::wstring> Fields() const {
        std::vector<std::wstring> texts;
        for (int id : kFieldIds)
            texts.push_back(Text(id));
        return texts;
    }
    void ThenConnect() {
        script.Then(
            "the window is idle", [this] { return Idle(); },
            [this] { user::Click(Item(IDC_CONNECT)); });
        script.Then(
            "connected", [this] { return Connected(); }, [] {});
    }
    // Connect, whose handler ends in a box: the box is read and answered.
    void ThenConnectIntoABox(BoxSeen& seen) {
        script.Then(
            "the window is idle", [this] { return Idle(); },
            [this] { user::Click(Item(IDC_CONNECT)); });
        script.Then(
            "the box", [this] { return user::FindActiveOwnedDialog(Main()); },
            [this, &seen] { seen = AnswerMessageBox(user::FindActiveOwnedDialog(Main())); });
    }
    // Escape where the focus is ends the window.
    void ThenClose() {
        script.Then(
            "the window is idle", [this] { return Idle(); }, [] { user::PressKey(VK_ESCAPE); });
    }
};

TEST_F(WindowTest, ConnectFillsTheFiveFieldsAndDisconnectEmptiesThem) {
    std::vector<std::wstring> connected;
    bool changeEnabled = false;
    ThenConnect();
    script.Then(
        "connected", [this] { return Connected(); },
        [&] {
            connected = Fields();
            changeEnabled = IsWindowEnabled(Item(IDC_CHANGE_FIRMWARE));
            user::Click(Item(IDC_CONNECT));
        });
    std::vector<std::wstring> disconnected;
    script.Then(
        "disconnected", [this] { return Idle() && Text(IDC_CONNECT) == L"Connect"; },
        [&] {
            disconnected = Fields();
            user::PressKey(VK_ESCAPE);
        });

    EXPECT_EQ(RunWindow(), IDCANCEL);

    EXPECT_THAT(connected, ElementsAre(L"KB001", L"1200", L"1.0.12", L"1.0.3", L"1.1.0"));
    EXPECT_TRUE(changeEnabled);
    EXPECT_THAT(disconnected, ElementsAre(L"", L"", L"", L"", L""));
    EXPECT_THAT(LogMessages(), ElementsAre("Connected.", "Disconnected."));
}

namespace {

struct AddressCase {
    const char* name;
    std::wstring typed;
    // The address the keyboard has afterwards, and the log's last line.
    Address address;
    std::string lastLine;
    // The refusal box's text, or empty when there is none.
    std::wstring refusal;
};

void PrintTo(const AddressCase& c, std::ostream* out) {
    *out << c.name;
}

class AddressChange : public WindowTest, public testing::WithParamInterface<AddressCase> {};

} // namespace

TEST_P(AddressChange, SendsWhatWasTypedInUtf8Bytes) {
    const AddressCase& c = GetParam();
    ThenConnect();
    std::wstring prompt;
    std::wstring initialValue;
    std::size_t blocksBefore = 0;
    script.Then(
        "connected", [this] { return Connected(); },
        [&] {
            blocksBefore = keyboard.Written().size();
            user::Click(Item(IDC_CHANGE_ADDRESS));
        });
    script.Then(
        "the input box", [this] { return user::FindOwnedDialog(Main(), L"Enter value"); },
        [&] {
            HWND box = user::FindOwnedDialog(Main(), L"Enter value");
            prompt = WindowText(GetDlgItem(box, IDC_PROMPT));
            initialValue = WindowText(GetDlgItem(box, IDC_VALUE));
            user::Type(GetDlgItem(box, IDC_VALUE), c.typed);
            user::Click(GetDlgItem(box, IDOK));
        });
    BoxSeen refusal;
    bool refusalOwnedByMain = false;
    if (!c.refusal.empty())
        script.Then(
            "the refusal", [this] { return user::FindOwnedDialog(Main(), L"Error"); },
            [&] {
                refusal = AnswerMessageBox(user::FindOwnedDialog(Main(), L"Error"));
                refusalOwnedByMain = refusal.owner == Main();
            });
    ThenClose();

    RunWindow();

    EXPECT_EQ(prompt, L"Address (5 characters):");
    EXPECT_EQ(initialValue, L"KB001") << "the address as last read";
    EXPECT_EQ(keyboard.Model().CurrentAddress(), c.address);
    ASSERT_FALSE(LogMessages().empty());
    EXPECT_EQ(LogMessages().back(), c.lastLine);
    if (c.refusal.empty()) {
        EXPECT_EQ(Text(IDC_ADDRESS), WideFromUtf8(std::string(c.address.begin(), c.address.end())));
    } else {
        EXPECT_EQ(refusal.text, c.refusal);
        EXPECT_FALSE(refusal.icon);
        EXPECT_TRUE(refusalOwnedByMain);
        EXPECT_EQ(keyboard.Written().size(), blocksBefore) << "nothing sent";
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, AddressChange,
                         testing::Values(AddressCase{"Plain",
                                                     L"QX123",
                                                     {'Q', 'X', '1', '2', '3'},
                                                     "Address succesfully changed to QX123!",
                                                     L""},
                                         // Two bytes for the accented letter, as on Linux.
                                         AddressCase{"FourCharactersFiveBytes",
                                                     L"AB\u00e9C",
                                                     {'A', 'B', 0xC3, 0xA9, 'C'},
                                                     "Address succesfully changed to AB\xc3\xa9"
                                                     "C!",
                                                     L""},
                                         AddressCase{"FiveCharactersSixBytes",
                                                     L"AB\u00e9CD",
                                                     {'K', 'B', '0', '0', '1'},
                                                     "Connected.",
                                                     L"Required address length: 5 characters!"},
                                         AddressCase{"TooShort",
                                                     L"AB\u00e9",
                                                     {'K', 'B', '0', '0', '1'},
                                                     "Connected.",
                                                     L"Required address length: 5 characters!"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, ACapacityChangeReachesTheKeyboardAndTheField) {
    ThenConnect();
    std::wstring initialValue;
    script.Then(
        "connected", [this] { return Connected(); },
        [this] { user::Click(Item(IDC_CHANGE_BATTERY)); });
    script.Then(
        "the input box", [this] { return user::FindOwnedDialog(Main(), L"Enter value"); },
        [&] {
            HWND box = user::FindOwnedDialog(Main(), L"Enter value");
            initialValue = WindowText(GetDlgItem(box, IDC_VALUE));
            user::Type(GetDlgItem(box, IDC_VALUE), L"1500 mAh");
            // Enter confirms: OK is the box's default button.
            user::PressKey(VK_RETURN);
        });
    ThenClose();

    RunWindow();

    EXPECT_EQ(initialValue, L"1200");
    EXPECT_EQ(keyboard.Model().CapacityUnits(), 150);
    EXPECT_EQ(Text(IDC_BATTERY), L"1500");
    ASSERT_FALSE(LogMessages().empty());
    EXPECT_EQ(LogMessages().back(), "Battery capacity succesfully changed to 1500 mAh!");
}

namespace {

// What the user can see while one page block goes out.
struct PageMoment {
    bool progressShown;
    int position;
    bool mainEnabled;
    bool connectEnabled;
};

class FlashTest : public WindowTest {
protected:
    FlashTest() {
        std::ofstream(m_imagePath, std::ios::binary)
            .write(reinterpret_cast<const char*>(m_image.data()),
                   static_cast<std::streamsize>(m_image.size()));
        keyboard.observeWrite = [this](const CommandBlock& block) {
            if (CodeOf(block) == CMD_ERASE_FLASH && failTheErase)
                keyboard.failingWriteIndices.insert(keyboard.Written().size() - 1);
            if (CodeOf(block) != CMD_WRITE_PAGE)
                return;
            HWND progress = user::FindOwnedDialog(Main(), L"Writing flash memory");
            pages.push_back(
                {progress != nullptr,
                 progress ? static_cast<int>(
                                SendMessageW(GetDlgItem(progress, IDC_PROGRESS), PBM_GETPOS, 0, 0))
                          : -1,
                 IsWindowEnabled(Main()) != FALSE, IsWindowEnabled(Item(IDC_CONNECT)) != FALSE});
            if (onPage)
                onPage();
        };
    }
    ~FlashTest() override { std::filesystem::remove(m_imagePath); }

    // Connect, Change beside the firmware version, the image chosen in the file dialog.
    void ThenFlash() { ThenChooseInTheFileDialog(m_imagePath.wstring()); }
    // Connect, Change beside the firmware version, the path typed into the file dialog.
    void ThenChooseInTheFileDialog(const std::wstring& typed) {
        ThenConnect();
        script.Then(
            "connected", [this] { return Connected(); },
            [this] {
                m_blocksBefore = keyboard.Written().size();
                user::Click(Item(IDC_CHANGE_FIRMWARE));
            });
        // The dialog is ready when its file name field has the focus.
        script.Then(
            "the file dialog", [this] { return FileNameField(); },
            [this, typed] {
                HWND dialog = user::FindOwnedDialog(Main(), L"Open");
                user::Type(FileNameField(), typed);
                user::Click(GetDlgItem(dialog, IDOK));
            });
    }
    // The window is back after the update: enabled, Connect too, no box open.
    bool UpdateEnded() const { return Idle() && IsWindowEnabled(Item(IDC_CONNECT)); }
    // The main window's progress window, hidden or not.
    HWND ProgressWindowShownOrNot() const {
        HWND found = FindWindowW(L"#32770", L"Writing flash memory");
        return found && GetWindow(found, GW_OWNER) == Main() ? found : nullptr;
    }
    HWND FileNameField() const {
        HWND dialog = user::FindOwnedDialog(Main(), L"Open");
        HWND focus = GetFocus();
        wchar_t focusClass[16] = {};
        GetClassNameW(focus, focusClass, 16);
        return dialog && IsChild(dialog, focus) && lstrcmpiW(focusClass, L"Edit") == 0 ? focus
                                                                                       : nullptr;
    }
    std::vector<CommandBlock> WrittenByTheUpdate() const {
        return {keyboard.Written().begin() + static_cast<std::ptrdiff_t>(m_blocksBefore),
                keyboard.Written().end()};
    }

    // 1000 bytes: pages 2, 3, 0 and 1.
    const std::vector<std::uint8_t> m_image = MakeFirmwareImage(1000, {2, 3, 4});
    // On C:, the prefix's own drive: Wine's Z: tells no volume serial, which the file
    // layer asks for.
    const std::filesystem::path m_imagePath = "C:\\kesta-window-test-image.bin";
    std::vector<PageMoment> pages;
    bool failTheErase = false;
    std::function<void()> onPage;

private:
    std::size_t m_blocksBefore = 0;
};

} // namespace

TEST_F(FlashTest, WritesThePagesUnderTheProgressWindowAndShowsTheNewVersion) {
    ThenFlash();
    bool progressGone = false;
    script.Then(
        "the update has ended", [this] { return UpdateEnded(); },
        [&] {
            progressGone = !user::FindOwnedDialog(Main(), L"Writing flash memory");
            user::PressKey(VK_ESCAPE);
        });

    RunWindow();

    EXPECT_EQ(WrittenByTheUpdate(), UpdateBlocks(m_image, g_address));
    ASSERT_EQ(pages.size(), 4u);
    // The bar as each page goes out. The first page's percent is drawn at once; after
    // that the bar moves only when it is drawn, ten times a second at most, so a page
    // finds it where the page before left it or where it was before: never ahead of
    // the writing, never back.
    const int reached[] = {0, 25, 48, 74};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i));
        EXPECT_TRUE(pages[i].progressShown);
        if (i < 2)
            EXPECT_EQ(pages[i].position, reached[i]);
        else
            EXPECT_THAT(pages[i].position, AnyOf(pages[i - 1].position, reached[i]));
        EXPECT_FALSE(pages[i].mainEnabled);
        EXPECT_FALSE(pages[i].connectEnabled);
    }
    EXPECT_TRUE(progressGone);
    EXPECT_EQ(Text(IDC_FW_VERSION), L"2.3.4");
    EXPECT_THAT(LogMessages(),
                ElementsAre("Connected.", "File opened successfully.", "Flash erase started.",
                            "Flash erase finished successfully.", "Writing flash memory started.",
                            "Writing flash memory finished successfully."));
}

namespace {

// A folder the test makes and the name of a file that is not in it, both in one script.
struct MissingImageCase {
    const char* name;
    std::wstring folder;
    std::wstring file;
};

void PrintTo(const MissingImageCase& c, std::ostream* out) {
    *out << c.name;
}

class MissingImage : public FlashTest, public testing::WithParamInterface<MissingImageCase> {
protected:
    MissingImage() { std::filesystem::create_directory(m_folder); }
    ~MissingImage() override { std::filesystem::remove(m_folder); }

    const std::filesystem::path m_folder = L"C:\\" + GetParam().folder;
};

} // namespace

// The path goes from the file dialog to the file layer and back into the log: the log
// names it as it was typed, in a script that no single code page holds together with
// the others.
TEST_P(MissingImage, TheLogNamesThePathAsTyped) {
    // A conversion with the ANSI code page would show here: it is not UTF-8.
    ASSERT_NE(GetACP(), static_cast<UINT>(CP_UTF8));
    const std::filesystem::path typed = m_folder / GetParam().file;
    ThenChooseInTheFileDialog(typed.wstring());
    script.Then(
        "the update has ended", [this] { return UpdateEnded(); },
        [] { user::PressKey(VK_ESCAPE); });

    RunWindow();

    ASSERT_FALSE(LogMessages().empty());
    EXPECT_EQ(LogMessages().back(),
              "ERROR! File open failed (" + Utf8FromWide(typed.wstring()) + ")!");
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, MissingImage,
    testing::Values(MissingImageCase{"Latin", L"J\u00fcrgen", L"fw.bin"},
                    MissingImageCase{"Cyrillic",
                                     L"\u043f\u0440\u043e\u0448\u0438\u0432\u043a\u0430",
                                     L"\u043f\u0440\u043e\u0448\u0438\u0432\u043a\u0430.bin"}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed erase writes no page, and leaves no progress window behind, shown or hidden.
TEST_F(FlashTest, AFailedEraseLeavesNoProgressWindow) {
    failTheErase = true;
    ThenFlash();
    bool progressLeft = true;
    script.Then(
        "the update has ended", [this] { return UpdateEnded(); },
        [&] {
            progressLeft = ProgressWindowShownOrNot() != nullptr;
            user::PressKey(VK_ESCAPE);
        });

    RunWindow();

    EXPECT_TRUE(pages.empty());
    EXPECT_FALSE(progressLeft);
    EXPECT_THAT(LogMessages(), testing::Contains("ERROR! Erasing flash failed."));
}

// The file dialog offers the images first, then every file; cancelling it sends
// nothing after the write enable and logs nothing.
TEST_F(FlashTest, TheFileDialogOffersImagesThenEveryFileAndCanBeCancelled) {
    ThenConnect();
    std::size_t blocksBefore = 0;
    script.Then(
        "connected", [this] { return Connected(); },
        [this, &blocksBefore] {
            blocksBefore = keyboard.Written().size();
            user::Click(Item(IDC_CHANGE_FIRMWARE));
        });
    std::vector<std::wstring> types;
    script.Then(
        "the file dialog", [this] { return FileNameField(); },
        [this, &types] {
            HWND list = GetDlgItem(user::FindOwnedDialog(Main(), L"Open"), cmb1);
            const auto count = SendMessageW(list, CB_GETCOUNT, 0, 0);
            for (WPARAM k = 0; static_cast<LRESULT>(k) < count; ++k) {
                std::wstring text(
                    static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, k, 0)), L'\0');
                SendMessageW(list, CB_GETLBTEXT, k, reinterpret_cast<LPARAM>(text.data()));
                types.push_back(text);
            }
            user::PressKey(VK_ESCAPE);
        });
    script.Then(
        "the file dialog closed", [this] { return Idle(); }, [] { user::PressKey(VK_ESCAPE); });

    RunWindow();

    EXPECT_EQ(types, (std::vector<std::wstring>{L"*.bin", L"*.*"}));
    ASSERT_FALSE(LogMessages().empty());
    EXPECT_EQ(LogMessages().back(), "Connected.");
    ASSERT_EQ(keyboard.Written().size(), blocksBefore + 1) << "the write enable alone";
    EXPECT_EQ(CodeOf(keyboard.Written().back()), CMD_WRITE_ENABLE);
}

TEST_F(FlashTest, TheProgressWindowStandsAtTheMainWindowsMiddle) {
    RECT main{};
    RECT progress{};
    onPage = [&] {
        GetWindowRect(Main(), &main);
        GetWindowRect(user::FindOwnedDialog(Main(), L"Writing flash memory"), &progress);
    };
    ThenFlash();
    ThenClose();

    RunWindow();

    EXPECT_EQ(progress.left, main.left);
    EXPECT_EQ(progress.top, main.top + (main.bottom - main.top) / 2);
}

// A request to close the window while the pages are written (from the taskbar, or
// another program): the writing runs to its end, then the window closes.
TEST_F(FlashTest, ACloseRequestDuringTheWritingWaitsForTheEnd) {
    bool windowStayed = true;
    onPage = [&] {
        if (pages.size() == 1)
            PostMessageW(Main(), WM_CLOSE, 0, 0);
        else
            windowStayed = windowStayed && IsWindowVisible(Main());
    };
    ThenFlash();

    EXPECT_EQ(RunWindow(), IDCANCEL);

    EXPECT_TRUE(windowStayed);
    EXPECT_EQ(WrittenByTheUpdate(), UpdateBlocks(m_image, g_address));
    ASSERT_FALSE(LogMessages().empty());
    EXPECT_EQ(LogMessages().back(), "Writing flash memory finished successfully.");
}

// A quit request taken between two pages is posted again: the writing goes on, and the
// request is there for the message loop afterwards.
TEST_F(FlashTest, AQuitRequestDuringTheWritingIsKeptForLater) {
    onPage = [&] {
        if (pages.size() == 1)
            PostQuitMessage(3);
    };
    ThenFlash();

    RunWindow();

    EXPECT_EQ(WrittenByTheUpdate(), UpdateBlocks(m_image, g_address));
    MSG quit{};
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 3u);
}

namespace {

// A request to end the window, as the close box, the taskbar or another program makes
// it.
struct EndRequest {
    const char* name;
    void (*post)(HWND main);
};

class EndRequestDuringAFailedWrite : public FlashTest,
                                     public testing::WithParamInterface<EndRequest> {};

} // namespace

// A request made while the pages are written, when a page then fails, is dropped: the
// window stays with the failure in its log, for the image to be written again.
TEST_P(EndRequestDuringAFailedWrite, IsDroppedAndTheWindowStays) {
    onPage = [&] {
        if (pages.size() == 1)
            GetParam().post(Main());
        else if (pages.size() == 2)
            keyboard.failingWriteIndices.insert(keyboard.Written().size() - 1);
    };
    ThenFlash();
    bool stayed = false;
    bool writableAgain = false;
    std::vector<std::string> log;
    script.Then(
        "the update has ended", [this] { return UpdateEnded(); },
        [&] {
            stayed = IsWindowVisible(Main()) != FALSE;
            writableAgain = IsWindowEnabled(Item(IDC_CHANGE_FIRMWARE)) != FALSE;
            log = LogMessages();
            user::PressKey(VK_ESCAPE);
        });

    EXPECT_EQ(RunWindow(), IDCANCEL);

    EXPECT_EQ(pages.size(), 2u);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(writableAgain);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "ERROR! Failed to write flash page number 3!");
    MSG quit{};
    EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, EndRequestDuringAFailedWrite,
    testing::Values(EndRequest{"Close", [](HWND main) { PostMessageW(main, WM_CLOSE, 0, 0); }},
                    EndRequest{"Quit", [](HWND) { PostQuitMessage(3); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A sign-out, a shutdown or restart, and an installer's restart of the program ask the
// window first: it refuses while the pages are written, and agrees before and after.
TEST_F(FlashTest, TheWindowRefusesToEndTheSessionOnlyWhileThePagesAreWritten) {
    std::map<std::string, std::vector<LRESULT>> answers;
    const auto ask = [&](const std::string& moment) {
        for (LPARAM kind : {LPARAM{0}, LPARAM{ENDSESSION_LOGOFF}, LPARAM{ENDSESSION_CLOSEAPP}})
            answers[moment].push_back(SendMessageW(Main(), WM_QUERYENDSESSION, 0, kind));
    };
    script.Then(
        "the window is idle", [this] { return Idle(); }, [&] { ask("idle"); });
    onPage = [&] {
        if (pages.size() == 2)
            ask("pages");
    };
    ThenFlash();
    script.Then(
        "the update has ended", [this] { return UpdateEnded(); },
        [&] {
            ask("after");
            user::PressKey(VK_ESCAPE);
        });

    RunWindow();

    const std::map<std::string, std::vector<LRESULT>> expected = {
        {"idle", {TRUE, TRUE, TRUE}},
        {"pages", {FALSE, FALSE, FALSE}},
        {"after", {TRUE, TRUE, TRUE}},
    };
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(WrittenByTheUpdate(), UpdateBlocks(m_image, g_address));
}

// The window is disabled while the pages are written, but a command posted to it (by
// another program, or an accessibility tool) still arrives between the pages: its
// handler does nothing then.
TEST_F(FlashTest, AnAddressChangePostedDuringThePagesSendsNothing) {
    onPage = [&] {
        if (pages.size() == 1)
            PostMessageW(Main(), WM_COMMAND, MAKEWPARAM(IDC_CHANGE_ADDRESS, BN_CLICKED),
                         reinterpret_cast<LPARAM>(Item(IDC_CHANGE_ADDRESS)));
    };
    ThenFlash();
    bool addressBoxOpened = false;
    // Should the address box open, a new address is confirmed in it.
    script.Then(
        "the address box or the end of the update",
        [this] { return user::FindOwnedDialog(Main(), L"Enter value") || UpdateEnded(); },
        [&] {
            if (HWND box = user::FindOwnedDialog(Main(), L"Enter value")) {
                addressBoxOpened = true;
                user::Type(GetDlgItem(box, IDC_VALUE), L"QX123");
                user::Click(GetDlgItem(box, IDOK));
            }
        });
    script.Then(
        "the update has ended", [this] { return UpdateEnded(); },
        [] { user::PressKey(VK_ESCAPE); });

    RunWindow();

    EXPECT_FALSE(addressBoxOpened);
    EXPECT_EQ(WrittenByTheUpdate(), UpdateBlocks(m_image, g_address));
    ASSERT_FALSE(LogMessages().empty());
    EXPECT_EQ(LogMessages().back(), "Writing flash memory finished successfully.");
}

TEST_F(WindowTest, TheSystemMenuOpensTheAboutBox) {
    bool mainDisabled = false;
    script.Then(
        "the window is idle", [this] { return Idle(); },
        [this] { PostMessageW(Main(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0); });
    script.Then(
        "the About box",
        [this] { return user::FindOwnedDialog(Main(), L"About KestaKeyboardUpdate"); },
        [&] {
            mainDisabled = !IsWindowEnabled(Main());
            user::Click(
                GetDlgItem(user::FindOwnedDialog(Main(), L"About KestaKeyboardUpdate"), IDOK));
        });
    ThenClose();

    RunWindow();

    EXPECT_TRUE(mainDisabled);
}

TEST_F(WindowTest, TheSystemMenuEndsWithASeparatorAndTheAboutItem) {
    std::wstring lastText;
    UINT lastId = 0;
    bool separatorBefore = false;
    script.Then(
        "the window is idle", [this] { return Idle(); },
        [&] {
            HMENU menu = GetSystemMenu(Main(), FALSE);
            const int count = GetMenuItemCount(menu);
            lastId = GetMenuItemID(menu, count - 1);
            wchar_t text[64] = {};
            GetMenuStringW(menu, count - 1, text, 64, MF_BYPOSITION);
            lastText = text;
            separatorBefore = GetMenuState(menu, count - 2, MF_BYPOSITION) & MF_SEPARATOR;
            user::PressKey(VK_ESCAPE);
        });

    RunWindow();

    EXPECT_EQ(lastId, IDM_ABOUTBOX);
    EXPECT_EQ(lastText, L"&About KestaKeyboardUpdate...");
    EXPECT_TRUE(separatorBefore);
}

// A device error that leaves the Connect handler is shown with the stop icon, and the
// window goes on.
TEST_F(WindowTest, AnErrorThatLeavesAHandlerIsShownAndTheWindowGoesOn) {
    keyboard.throwingReads = {CMD_GET_ADDRESS};
    BoxSeen fault;
    ThenConnectIntoABox(fault);
    ThenClose();

    EXPECT_EQ(RunWindow(), IDCANCEL);

    EXPECT_TRUE(fault.icon);
    EXPECT_THAT(Utf8FromWide(fault.text), testing::HasSubstr("A device error occurred"));
    EXPECT_EQ(Text(IDC_CONNECT), L"Disconnect") << "connected, as the read failed after the open";
    EXPECT_TRUE(LogMessages().empty()) << "no \"Connected.\"";
}

namespace {

// The system's own text for an error code in a language, without its full stop.
std::wstring SystemText(DWORD error, LANGID language) {
    wchar_t text[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, language, text, 512, nullptr);
    std::wstring message(text, length);
    return message.substr(0, message.find_last_not_of(L".\r\n ") + 1);
}

// The window on a Russian system (win32_window_tests_russian runs these).
class RussianSystem : public WindowTest {};

} // namespace

// A device error (a drive that is not ready, as an unplugged one can be) in the
// system's own words, Cyrillic, beside the Latin letters of the rest of the box: both
// reach the box as they were.
TEST_F(RussianSystem, TheErrorBoxShowsTheSystemsTextInItsOwnLetters) {
    const std::wstring systemText =
        SystemText(ERROR_NOT_READY, MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT));
    ASSERT_TRUE(std::any_of(systemText.begin(), systemText.end(), [](wchar_t c) {
        return c >= L'\u0400' && c <= L'\u04ff';
    })) << "the system has no Russian text for ERROR_NOT_READY";
    keyboard.alterReply = [](std::size_t, std::uint16_t code, CommandBlock&) {
        if (code == CMD_GET_ADDRESS)
            throw CFileException(CFileException::hardIO, ERROR_NOT_READY, "C:\\VARARIVE.SYS");
    };
    BoxSeen fault;
    ThenConnectIntoABox(fault);
    ThenClose();

    RunWindow();

    EXPECT_TRUE(fault.icon);
    EXPECT_THAT(fault.text, testing::HasSubstr(systemText));
}

// No button is the default: Enter on a focused button presses it, Enter in the log is
// OK and ends the window.
TEST_F(WindowTest, EnterInTheLogEndsTheWindowAfterAButtonWasPressed) {
    ThenConnect();
    script.Then(
        "connected", [this] { return Connected(); },
        [this] {
            SetFocus(Item(IDC_LOG));
            user::PressKey(VK_RETURN);
        });

    EXPECT_EQ(RunWindow(), IDOK);

    EXPECT_EQ(Text(IDC_CONNECT), L"Disconnect") << "Enter did not press Connect again";
}

TEST_F(WindowTest, EnterOnAFocusedButtonPressesIt) {
    script.Then(
        "the window is idle", [this] { return Idle(); }, [] { user::PressKey(VK_RETURN); });
    script.Then(
        "connected", [this] { return Connected(); }, [] { user::PressKey(VK_ESCAPE); });

    EXPECT_EQ(RunWindow(), IDCANCEL);
}

// An edit control holds 32K characters unless told otherwise; the log keeps every line.
TEST_F(WindowTest, TheLogKeepsEveryLinePastTheEditControlsDefaultLimit) {
    constexpr int kLines = 40; // about 40,000 characters
    const std::string filler(1000, '.');
    script.Then(
        "the window is idle", [this] { return Idle(); },
        [&] {
            for (int line = 0; line < kLines; ++line)
                m_dlg.AddLog("line " + std::to_string(line) + filler);
            user::PressKey(VK_ESCAPE);
        });

    RunWindow();

    const std::vector<std::string> messages = LogMessages();
    ASSERT_EQ(messages.size(), static_cast<std::size_t>(kLines));
    EXPECT_EQ(messages.back(), "line 39" + filler);
}

namespace {

// What the user's pointer shows while the window holds them: the system's wait cursor.
bool WaitCursorShown() {
    return GetCursor() == LoadCursor(nullptr, IDC_WAIT);
}

// The cursor at each block sent and at each moment the user is asked something.
class CursorTest : public FlashTest {
protected:
    CursorTest() {
        keyboard.observeWrite = [this](const CommandBlock& block) {
            (CodeOf(block) == CMD_WRITE_PAGE ? waitAtPages : waitAtOtherBlocks)
                .push_back(WaitCursorShown());
        };
    }
    // The window idle again: the cursor it left is recorded, then the window closes.
    void ThenCloseAfterTheHandler() {
        script.Then(
            "the window is idle", [this] { return Idle(); },
            [this] {
                waitAfter = WaitCursorShown();
                user::PressKey(VK_ESCAPE);
            });
    }
    void ExpectWaitForEveryBlockButThePages() const {
        ASSERT_FALSE(waitAtOtherBlocks.empty());
        EXPECT_THAT(waitAtOtherBlocks, testing::Each(true));
        EXPECT_THAT(waitAtPages, testing::Each(false));
        EXPECT_THAT(waitAtBoxes, testing::Each(false));
        EXPECT_FALSE(waitAfter);
    }

    std::vector<bool> waitAtOtherBlocks;
    std::vector<bool> waitAtPages;
    std::vector<bool> waitAtBoxes;
    bool waitAfter = true;
};

} // namespace

TEST_F(CursorTest, ConnectWaitsForTheKeyboardsAnswers) {
    ThenConnect();
    ThenCloseAfterTheHandler();

    RunWindow();

    ExpectWaitForEveryBlockButThePages();
    EXPECT_EQ(waitAtOtherBlocks.size(), 5u) << "the refresh's blocks";
}

// The guard's box shows the device error with the normal cursor, which stays.
TEST_F(CursorTest, ADeviceErrorThatEndsConnectRestoresTheCursor) {
    keyboard.throwingReads = {CMD_GET_ADDRESS};
    script.Then(
        "the window is idle", [this] { return Idle(); },
        [this] { user::Click(Item(IDC_CONNECT)); });
    script.Then(
        "the error box", [this] { return user::FindActiveOwnedDialog(Main()); },
        [&] {
            waitAtBoxes.push_back(WaitCursorShown());
            AnswerMessageBox(user::FindActiveOwnedDialog(Main()));
        });
    ThenCloseAfterTheHandler();

    RunWindow();

    ExpectWaitForEveryBlockButThePages();
    EXPECT_EQ(waitAtBoxes.size(), 1u);
}

TEST_F(CursorTest, AFailedChangeShowsItsBoxWithTheNormalCursor) {
    keyboard.failingWrites = {CMD_SET_ADDRESS};
    ThenConnect();
    script.Then(
        "connected", [this] { return Connected(); },
        [this] { user::Click(Item(IDC_CHANGE_ADDRESS)); });
    script.Then(
        "the input box", [this] { return user::FindOwnedDialog(Main(), L"Enter value"); },
        [&] {
            waitAtBoxes.push_back(WaitCursorShown());
            HWND box = user::FindOwnedDialog(Main(), L"Enter value");
            user::Type(GetDlgItem(box, IDC_VALUE), L"QX123");
            user::Click(GetDlgItem(box, IDOK));
        });
    script.Then(
        "the failure", [this] { return user::FindOwnedDialog(Main(), L"Error!"); },
        [&] {
            waitAtBoxes.push_back(WaitCursorShown());
            AnswerMessageBox(user::FindOwnedDialog(Main(), L"Error!"));
        });
    ThenCloseAfterTheHandler();

    RunWindow();

    ExpectWaitForEveryBlockButThePages();
    EXPECT_EQ(waitAtBoxes.size(), 2u);
    ASSERT_FALSE(LogMessages().empty());
    EXPECT_EQ(LogMessages().back(), "ERROR! Address not changed!");
}

// The write-enables, the erase and the closing refresh wait; the file dialog and the
// pages, where the bar moves, have the normal cursor.
TEST_F(CursorTest, AFlashWaitsForEveryBlockButThePages) {
    ThenConnect();
    script.Then(
        "connected", [this] { return Connected(); },
        [this] { user::Click(Item(IDC_CHANGE_FIRMWARE)); });
    script.Then(
        "the file dialog", [this] { return FileNameField(); },
        [this] {
            waitAtBoxes.push_back(WaitCursorShown());
            user::Type(FileNameField(), m_imagePath.wstring());
            user::Click(GetDlgItem(user::FindOwnedDialog(Main(), L"Open"), IDOK));
        });
    ThenCloseAfterTheHandler();

    RunWindow();

    ExpectWaitForEveryBlockButThePages();
    EXPECT_EQ(waitAtPages.size(), 4u);
    EXPECT_EQ(waitAtBoxes.size(), 1u);
    ASSERT_FALSE(LogMessages().empty());
    EXPECT_EQ(LogMessages().back(), "Writing flash memory finished successfully.");
}

namespace {

// The taskbar button's calls as the window made them: "normal", "error" and "none"
// for the states, "25/100" for a value.
std::vector<std::string> g_taskbarCalls;

class RecordingButton : public TaskbarButton {
public:
    void SetProgressState(TBPFLAG state) override {
        g_taskbarCalls.push_back(state == TBPF_NORMAL       ? "normal"
                                 : state == TBPF_ERROR      ? "error"
                                 : state == TBPF_NOPROGRESS ? "none"
                                                            : "state " + std::to_string(state));
    }
    void SetProgressValue(ULONGLONG completed, ULONGLONG total) override {
        g_taskbarCalls.push_back(std::to_string(completed) + "/" + std::to_string(total));
    }
};

std::unique_ptr<TaskbarButton> MakeRecordingButton(HWND) {
    return std::make_unique<RecordingButton>();
}

class TaskbarTest : public FlashTest {
protected:
    TaskbarTest() {
        g_taskbarCalls.clear();
        g_pfnMakeTaskbarButton = MakeRecordingButton;
    }
    ~TaskbarTest() override { g_pfnMakeTaskbarButton = ShellTaskbarButton; }

    // The calls between the first and the last state: the values the bar was drawn at,
    // rising, each a percent.
    static void ExpectRisingValues(const std::vector<std::string>& calls) {
        int last = -1;
        for (std::size_t k = 1; k + 1 < calls.size(); ++k) {
            int percent = -1;
            ASSERT_EQ(std::sscanf(calls[k].c_str(), "%d/100", &percent), 1) << calls[k];
            EXPECT_GT(percent, last);
            EXPECT_LE(percent, 100);
            last = percent;
        }
    }

    // The calls made by the time each page block went out.
    std::vector<std::vector<std::string>> callsAtPages;
};

} // namespace

TEST_F(TaskbarTest, ShowsTheProgressDuringThePagesAndNothingAfterThem) {
    onPage = [this] { callsAtPages.push_back(g_taskbarCalls); };
    ThenFlash();
    std::vector<std::string> callsAtTheEnd;
    script.Then(
        "the update has ended", [this] { return UpdateEnded(); },
        [&] {
            callsAtTheEnd = g_taskbarCalls;
            user::PressKey(VK_ESCAPE);
        });

    RunWindow();

    ASSERT_EQ(callsAtPages.size(), 4u);
    EXPECT_THAT(callsAtPages[0], ElementsAre("normal", "0/100")) << "shown before the first page";
    ASSERT_GE(callsAtTheEnd.size(), 3u);
    EXPECT_EQ(callsAtTheEnd.back(), "none");
    ExpectRisingValues(callsAtTheEnd);
    EXPECT_EQ(g_taskbarCalls, callsAtTheEnd) << "nothing after the pages";
}

TEST_F(TaskbarTest, AFailedPageLeavesTheErrorStateUntilTheUsersNextAction) {
    onPage = [this] {
        if (pages.size() == 2)
            keyboard.failingWriteIndices.insert(keyboard.Written().size() - 1);
    };
    ThenFlash();
    std::vector<std::string> callsAtTheEnd;
    script.Then(
        "the update has ended", [this] { return UpdateEnded(); },
        [&] {
            callsAtTheEnd = g_taskbarCalls;
            user::Click(Item(IDC_CONNECT));
        });
    std::vector<std::string> callsAfterTheNextAction;
    script.Then(
        "disconnected", [this] { return Idle() && Text(IDC_CONNECT) == L"Connect"; },
        [&] {
            callsAfterTheNextAction = g_taskbarCalls;
            user::PressKey(VK_ESCAPE);
        });

    RunWindow();

    ASSERT_FALSE(LogMessages().empty());
    ASSERT_GE(callsAtTheEnd.size(), 3u);
    EXPECT_EQ(callsAtTheEnd.front(), "normal");
    EXPECT_EQ(callsAtTheEnd.back(), "error");
    ExpectRisingValues(callsAtTheEnd);
    callsAtTheEnd.push_back("none");
    EXPECT_EQ(callsAfterTheNextAction, callsAtTheEnd) << "the error state cleared, once";
}

// The shell's own button, as the program has it: where Wine's shell lacks parts of
// ITaskbarList3, nothing fails.
TEST_F(FlashTest, TheShellsTaskbarButtonTakesTheProgressOrIsLeftOut) {
    ASSERT_EQ(g_pfnMakeTaskbarButton, &ShellTaskbarButton);
    onPage = [this] {
        if (pages.size() == 2)
            keyboard.failingWriteIndices.insert(keyboard.Written().size() - 1);
    };
    ThenFlash();
    script.Then(
        "the update has ended", [this] { return UpdateEnded(); },
        [this] { user::Click(Item(IDC_CONNECT)); });
    script.Then(
        "disconnected", [this] { return Idle() && Text(IDC_CONNECT) == L"Connect"; },
        [] { user::PressKey(VK_ESCAPE); });

    EXPECT_EQ(RunWindow(), IDCANCEL);

    EXPECT_THAT(LogMessages(),
                ElementsAre("Connected.", "File opened successfully.", "Flash erase started.",
                            "Flash erase finished successfully.", "Writing flash memory started.",
                            "ERROR! Failed to write flash page number 3!", "Disconnected."));
}

namespace {

std::time_t UnconvertibleTime() {
    return std::numeric_limits<std::time_t>::max();
}

std::time_t TenOClock() {
    std::tm local{};
    local.tm_year = 126;
    local.tm_mday = 1;
    local.tm_hour = 10;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

} // namespace

// A clock outside what the local-time conversion accepts: the separator has been
// written, the stamp and the message are not.
TEST_F(WindowTest, AnUnconvertibleTimeFailsAfterTheSeparator) {
    std::wstring before, afterFirst, afterSecond;
    bool firstThrew = false;
    bool secondThrew = false;
    // Whether a line stamped with an unconvertible time was refused.
    const auto refused = [this] {
        m_dlg.SetLogClock(UnconvertibleTime);
        try {
            m_dlg.AddLog("lost");
        } catch (const std::invalid_argument&) {
            return true;
        }
        return false;
    };
    script.Then(
        "the window is idle", [this] { return Idle(); },
        [&] {
            before = Text(IDC_LOG);
            firstThrew = refused();
            afterFirst = Text(IDC_LOG);
            m_dlg.SetLogClock(TenOClock);
            m_dlg.AddLog("kept");
            secondThrew = refused();
            afterSecond = Text(IDC_LOG);
            user::PressKey(VK_ESCAPE);
        });

    RunWindow();

    EXPECT_EQ(before, L"");
    EXPECT_TRUE(firstThrew);
    EXPECT_EQ(afterFirst, L"");
    EXPECT_TRUE(secondThrew);
    EXPECT_EQ(afterSecond, L"10:00:00: kept\r\n");
}
