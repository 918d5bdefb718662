// SPDX-License-Identifier: MIT
// A user at a modal window, for tests in the window's own thread: steps that each wait
// for a state of the windows and then act on them with real messages (a click, typed
// characters, a system command). The states are looked at from a thread timer, which
// every modal loop of the thread dispatches (the dialogs', the message boxes', the file
// dialog's, the page loop's), so the script goes on whichever of them is running.
#pragma once

#include "win32/Win32.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class WindowScript {
public:
    // Waits until `ready` holds, then runs `act`. Steps run in the order they were added.
    WindowScript& Then(std::string what, std::function<bool()> ready, std::function<void()> act);

    // Runs `run` (which enters a modal loop, e.g. DoModal) with the steps going on
    // inside it. A step that waits longer than `patience`, or a window still open that
    // long after the last step, fails the test, and every window of the thread is then
    // asked to close so that `run` returns. True when every step ran.
    bool Run(const std::function<void()>& run,
             std::chrono::milliseconds patience = std::chrono::seconds(20));

private:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Advance();

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    std::chrono::steady_clock::time_point m_waitingSince;
    std::chrono::milliseconds m_patience{};
    bool m_givenUp = false;
};

// What a user sees of the thread's windows and does with them.
namespace user {

// A visible, enabled dialog of this thread owned by `owner` whose caption is `caption`,
// or null.
HWND FindOwnedDialog(HWND owner, const std::wstring& caption);
// Any visible dialog of this thread owned by `owner` and enabled (the one that takes
// input), or null.
HWND FindActiveOwnedDialog(HWND owner);
// The window's class name, "#32770" for a dialog.
std::wstring ClassOf(HWND window);
// The text of a message box: its one static control with text.
std::wstring MessageBoxText(HWND box);
// Whether a message box shows an icon.
bool MessageBoxHasIcon(HWND box);
// Presses a button as a mouse click would.
void Click(HWND button);
// Replaces the text of an edit control by typing: select all, then the characters.
void Type(HWND edit, const std::wstring& text);
// A key pressed and released where the focus is.
void PressKey(UINT virtualKey);

} // namespace user
