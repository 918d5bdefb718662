// SPDX-License-Identifier: MIT
#include "MainWindowFixture.h"

#include "device/DriveDiscovery.h"
#include "device/Mailbox.h"
#include "device/windows/WideText.h"
#include "win32/ChildWindow.h"

#include <commctrl.h>
#include <fstream>

namespace {

constexpr char kVolumeRoot[] = "C:\\";
// The destructor deletes this file, so it exists on the real drive only while a fixture is alive.
constexpr char kMailboxPath[] = "C:\\VARARIVE.SYS";

// Reports the drive's real serial under the keyboard's label; the serial stays 0 if the query
// fails.
std::vector<MountedVolume> KeyboardAtC() {
    DWORD serial = 0;
    GetVolumeInformationA(kVolumeRoot, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0);
    return {{kVolumeRoot, kKeyboardVolumeLabel, {}, serial}};
}

// The model's routines, which Connect replaces with the mailbox file's.
PFN_WRITE_BLOCK g_modelWrite = nullptr;
PFN_READ_BLOCK g_modelRead = nullptr;

} // namespace

MainWindowTest::MainWindowTest() {
    // Members are constructed before this body runs, so the pointers are saved here before Connect
    // can replace them.
    g_modelWrite = g_pfnWriteBlock;
    g_modelRead = g_pfnReadBlock;
    g_pfnEnumerateVolumes = KeyboardAtC;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // window looks for it.
    std::ofstream(kMailboxPath, std::ios::binary) << std::string(4096, '\0');
    // The model takes over from the mailbox file as soon as the window shows that
    // Connect opened it, before the keyboard's information is read.
    script.Then(
        "the window is up", [this] { return Main() != nullptr; },
        [this] {
            // Subclassing needs existing window handles, hence a script step rather than a direct
            // call here.
            SetWindowSubclass(Item(IDC_CONNECT), WatchConnectButton, 1, 0);
            SetWindowSubclass(Main(), WatchMainWindow, 1, reinterpret_cast<DWORD_PTR>(this));
        });
}

MainWindowTest::~MainWindowTest() {
    // Windows normally refuses to delete an open file, so the close comes first.
    g_mailboxFile.Close();
    std::remove(kMailboxPath);
}

std::wstring MainWindowTest::Text(int id) const {
    if (Main())
        return WindowText(Item(id));
    // An id that was never recorded gives an empty string.
    const auto text = m_textsAtClose.find(id);
    return text == m_textsAtClose.end() ? std::wstring() : text->second;
}

bool MainWindowTest::Idle() const {
    return Main() && IsWindowVisible(Main()) && IsWindowEnabled(Main()) &&
           !user::FindActiveOwnedDialog(Main());
}

std::vector<std::string> MainWindowTest::LogMessages() const {
    const std::string text = Utf8FromWide(Text(IDC_LOG));
    std::vector<std::string> messages;
    std::size_t start = 0;
    // Each line must carry its ten-character stamp. For "10:00:00: kept\r\n", end is 14, the four
    // characters from 10 are taken, and start becomes 16, the size, which ends the loop.
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        // "HH:MM:SS: " in front of each.
        messages.push_back(text.substr(start + 10, end - start - 10));
        start = end + 2;
    }
    return messages;
}

INT_PTR MainWindowTest::RunWindow() {
    INT_PTR result = 0;
    // DoModal blocks until the window closes, so the script's steps must be queued before this
    // call.
    script.Run([&] { result = m_dlg.DoModal(nullptr); });
    return result;
}

LRESULT CALLBACK MainWindowTest::WatchConnectButton(HWND button, UINT message, WPARAM wParam,
                                                    LPARAM lParam, UINT_PTR, DWORD_PTR) {
    // The swap happens before the text is passed on, so the model is in place by the time the call
    // that set the text returns.
    if (message == WM_SETTEXT &&
        std::wstring(reinterpret_cast<const wchar_t*>(lParam)) == L"Disconnect") {
        g_pfnWriteBlock = g_modelWrite;
        g_pfnReadBlock = g_modelRead;
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

LRESULT CALLBACK MainWindowTest::WatchMainWindow(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam, UINT_PTR, DWORD_PTR test) {
    // A parent gets WM_DESTROY while its children still exist, the last chance to read them.
    // Children sharing an id leave only the last one's text.
    if (message == WM_DESTROY) {
        auto& fixture = *reinterpret_cast<MainWindowTest*>(test);
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            fixture.m_textsAtClose[GetDlgCtrlID(child)] = WindowText(child);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

BoxSeen AnswerMessageBox(HWND box) {
    // Everything is read before the click, which may close the box; the click goes to the first
    // button found.
    BoxSeen seen{WindowText(box), user::MessageBoxText(box), user::MessageBoxHasIcon(box),
                 GetWindow(box, GW_OWNER)};
    user::Click(FindWindowExW(box, nullptr, L"Button", nullptr));
    return seen;
}
