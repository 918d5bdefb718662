// SPDX-License-Identifier: MIT
// A user at KestaKeyboardUpdate.exe, in a process of its own: finds the running window,
// clicks Connect, changes the address to the one given through the input box, prints
// what the five fields show, and closes the window. Every wait is for a state of the
// windows, bounded; a state that never comes ends it with status 1.
//   kesta-window-user ADDRESS
#include "win32/Win32.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr auto kPatience = std::chrono::seconds(60);
constexpr int kFieldIds[] = {IDC_ADDRESS, IDC_BATTERY, IDC_FW_VERSION, IDC_BOOT_VERSION,
                             IDC_UPDATER_VERSION};

std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    // Another process's window: the text comes through WM_GETTEXT, bounded in time.
    SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000,
                        nullptr);
    return text;
}

// Polls `state` until it yields a window; ends the program when it never does.
HWND WaitFor(const char* what, const std::function<HWND()>& state) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (HWND found = state())
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::fprintf(stderr, "kesta-window-user: waited in vain for %s\n", what);
    std::exit(1);
}

HWND OwnedDialog(HWND owner, const wchar_t* caption) {
    HWND found = nullptr;
    while ((found = FindWindowExW(nullptr, found, L"#32770", caption)))
        if (GetWindow(found, GW_OWNER) == owner && IsWindowVisible(found) && IsWindowEnabled(found))
            return found;
    return nullptr;
}

void Print(const std::wstring& text) {
    std::printf("%ls\n", text.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kesta-window-user ADDRESS\n");
        return 2;
    }
    const std::wstring address(argv[1], argv[1] + std::char_traits<char>::length(argv[1]));
    HWND main = WaitFor("the main window", [] {
        HWND window = FindWindowW(L"#32770", L"Kesta Keyboard Update");
        return window && IsWindowVisible(window) ? window : nullptr;
    });
    const auto idle = [main] { return IsWindowEnabled(main) ? main : nullptr; };

    PostMessageW(GetDlgItem(main, IDC_CONNECT), BM_CLICK, 0, 0);
    WaitFor("Connect", [&] {
        return idle() && TextOf(GetDlgItem(main, IDC_CONNECT)) == L"Disconnect" ? main : nullptr;
    });

    PostMessageW(GetDlgItem(main, IDC_CHANGE_ADDRESS), BM_CLICK, 0, 0);
    HWND box = WaitFor("the input box", [main] { return OwnedDialog(main, L"Enter value"); });
    HWND value = GetDlgItem(box, IDC_VALUE);
    PostMessageW(value, EM_SETSEL, 0, -1);
    for (wchar_t c : address)
        PostMessageW(value, WM_CHAR, c, 1);
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    WaitFor("the new address", [&] {
        return idle() && !OwnedDialog(main, nullptr) &&
                       TextOf(GetDlgItem(main, IDC_ADDRESS)) == address
                   ? main
                   : nullptr;
    });

    for (int id : kFieldIds)
        Print(TextOf(GetDlgItem(main, id)));
    PostMessageW(main, WM_CLOSE, 0, 0);
    return 0;
}
