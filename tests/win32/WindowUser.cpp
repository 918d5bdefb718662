// SPDX-License-Identifier: MIT
// A user at KestaKeyboardUpdate.exe, in a process of its own, with the keyboard alone:
// finds the running window and brings it to the front, then with Tab, Space, Enter,
// Escape and typed text connects, makes one change (the address through the
// input box, or the firmware with the image named in the file dialog), prints what the
// five fields show, and closes the window. The keys go through the system's input
// queue, as a keyboard's would, to whatever window has the focus. Every wait is for a
// state of the windows, bounded; a state that never comes ends it with status 1.
//   kesta-window-user address ADDRESS
//   kesta-window-user firmware IMAGE_PATH IMAGE_VERSION
#include "win32/Win32.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr auto kPatience = std::chrono::seconds(60);
constexpr int kFieldIds[] = {IDC_ADDRESS, IDC_BATTERY, IDC_FW_VERSION, IDC_BOOT_VERSION,
                             IDC_UPDATER_VERSION};

std::wstring Wide(const char* text) {
    return {text, text + std::char_traits<char>::length(text)};
}

std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    // Another process's window: the text comes through WM_GETTEXT, bounded in time.
    SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000,
                        nullptr);
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// The control with the keyboard focus in the thread that owns `window`.
HWND FocusIn(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

// Polls `state` until it yields a window; ends the program when it never does, saying
// where the keyboard's input went instead.
HWND WaitFor(const std::string& what, const std::function<HWND()>& state) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (HWND found = state())
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    HWND front = GetForegroundWindow();
    HWND focus = front ? FocusIn(front) : nullptr;
    std::fprintf(stderr,
                 "kesta-window-user: waited in vain for %s (in front: \"%ls\"; focus: %ls "
                 "\"%ls\")\n",
                 what.c_str(), front ? TextOf(front).c_str() : L"", ClassOf(focus).c_str(),
                 focus ? TextOf(focus).c_str() : L"");
    std::exit(1);
}

HWND OwnedDialog(HWND owner, const wchar_t* caption) {
    HWND found = nullptr;
    while ((found = FindWindowExW(nullptr, found, L"#32770", caption)))
        if (GetWindow(found, GW_OWNER) == owner && IsWindowVisible(found) && IsWindowEnabled(found))
            return found;
    return nullptr;
}

void Send(std::vector<INPUT> inputs) {
    if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) !=
        inputs.size()) {
        std::fprintf(stderr, "kesta-window-user: the keys could not be sent\n");
        std::exit(1);
    }
}

INPUT Key(WORD virtualKey, DWORD flags = 0) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = flags;
    return input;
}

void Press(WORD virtualKey) {
    Send({Key(virtualKey), Key(virtualKey, KEYEVENTF_KEYUP)});
}

// Each character as a key of its own, as a keyboard layout would give it.
void TypeText(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t c : text) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wScan = c;
        down.ki.dwFlags = KEYEVENTF_UNICODE;
        INPUT up = down;
        up.ki.dwFlags |= KEYEVENTF_KEYUP;
        inputs.push_back(down);
        inputs.push_back(up);
    }
    Send(inputs);
}

// Tab in `dialog` until the focus is on `target`, one key at a time, each waited for.
// The dialog has the focus first.
void TabTo(HWND dialog, HWND target) {
    const auto focusInDialog = [dialog] {
        HWND focus = FocusIn(dialog);
        return focus && IsChild(dialog, focus) ? focus : nullptr;
    };
    WaitFor("the focus in the dialog", focusInDialog);
    for (int keys = 0; focusInDialog() != target; ++keys) {
        if (keys == 16) {
            std::fprintf(stderr, "kesta-window-user: Tab never reached control %d\n",
                         GetDlgCtrlID(target));
            std::exit(1);
        }
        HWND before = focusInDialog();
        Press(VK_TAB);
        WaitFor("the focus to move", [&] {
            HWND now = focusInDialog();
            return now != before ? now : nullptr;
        });
    }
}

// The main window with nothing in front of it and enabled, or null.
HWND Idle(HWND main) {
    return IsWindowEnabled(main) && !OwnedDialog(main, nullptr) ? main : nullptr;
}

void WaitForText(HWND main, int id, const std::wstring& text) {
    WaitFor("control " + std::to_string(id) + " to read " + std::string(text.begin(), text.end()),
            [&] { return Idle(main) && TextOf(GetDlgItem(main, id)) == text ? main : nullptr; });
}

// Space on the button `id` of the main window, reached with Tab.
void PressButton(HWND main, int id) {
    TabTo(main, GetDlgItem(main, id));
    Press(VK_SPACE);
}

// The address in the input box: the box comes up with the focus on OK; Tab into the
// field selects the current address, which typing replaces.
void ChangeAddress(HWND main, const std::wstring& address) {
    PressButton(main, IDC_CHANGE_ADDRESS);
    HWND box = WaitFor("the input box", [main] { return OwnedDialog(main, L"Enter value"); });
    TabTo(box, GetDlgItem(box, IDC_VALUE));
    TypeText(address);
    Press(VK_RETURN);
    WaitForText(main, IDC_ADDRESS, address);
}

// The image named in the file dialog, which comes up with the focus in its file name
// field; done when the new version shows.
void WriteFirmware(HWND main, const std::wstring& imagePath, const std::wstring& version) {
    PressButton(main, IDC_CHANGE_FIRMWARE);
    WaitFor("the file name field", [main]() -> HWND {
        HWND dialog = OwnedDialog(main, L"Open");
        HWND focus = dialog ? FocusIn(dialog) : nullptr;
        return focus && IsChild(dialog, focus) && lstrcmpiW(ClassOf(focus).c_str(), L"Edit") == 0
                   ? focus
                   : nullptr;
    });
    TypeText(imagePath);
    Press(VK_RETURN);
    WaitForText(main, IDC_FW_VERSION, version);
}

} // namespace

int main(int argc, char** argv) {
    const std::string change = argc > 1 ? argv[1] : "";
    if (!(change == "address" && argc == 3) && !(change == "firmware" && argc == 4)) {
        std::fprintf(stderr, "usage: kesta-window-user address ADDRESS\n"
                             "       kesta-window-user firmware IMAGE_PATH IMAGE_VERSION\n");
        return 2;
    }
    HWND main = WaitFor("the main window", [] {
        HWND window = FindWindowW(L"#32770", L"Kesta Keyboard Update");
        return window && IsWindowVisible(window) ? window : nullptr;
    });
    SetForegroundWindow(main);
    WaitFor("the main window in front",
            [main] { return GetForegroundWindow() == main && FocusIn(main) ? main : nullptr; });

    // Connect has the focus first: the first tab stop.
    PressButton(main, IDC_CONNECT);
    WaitForText(main, IDC_CONNECT, L"Disconnect");
    if (change == "address")
        ChangeAddress(main, Wide(argv[2]));
    else
        WriteFirmware(main, Wide(argv[2]), Wide(argv[3]));

    for (int id : kFieldIds)
        std::printf("%ls\n", TextOf(GetDlgItem(main, id)).c_str());
    std::fflush(stdout);
    // Escape wherever the focus is closes the window.
    Press(VK_ESCAPE);
    return 0;
}
