// SPDX-License-Identifier: MIT
#include "WindowScript.h"

#include "win32/ChildWindow.h"

#include <gtest/gtest.h>

namespace {

// The script of the running test; thread timers carry no pointer of their own.
WindowScript* g_running = nullptr;

constexpr UINT kTickMs = 10;

// A window disabled by a modal dialog of its own is skipped, so the innermost one is asked first.
// WM_CLOSE is posted, so the enumeration does not wait for its handling.
BOOL CALLBACK AskToClose(HWND window, LPARAM) {
    if (IsWindowVisible(window) && IsWindowEnabled(window))
        PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// The callback captures nothing, so the matcher and its result travel through the LPARAM.
// Returning FALSE ends the enumeration at the first match; without one the result is null.
template <typename Match> HWND FindThreadWindow(Match match) {
    struct Search {
        Match match;
        HWND found = nullptr;
    } search{match};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            if (!s.match(window))
                return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool IsDialogOf(HWND window, HWND owner) {
    return user::ClassOf(window) == L"#32770" && GetWindow(window, GW_OWNER) == owner &&
           IsWindowVisible(window);
}

} // namespace

WindowScript& WindowScript::Then(std::string what, std::function<bool()> ready,
                                 std::function<void()> act) {
    m_steps.push_back({std::move(what), std::move(ready), std::move(act)});
    return *this;
}

// The timer belongs to no window, so the id SetTimer returns is the one to kill. m_next and
// m_givenUp are not reset here, so a script object serves one run.
bool WindowScript::Run(const std::function<void()>& run, std::chrono::milliseconds patience) {
    g_running = this;
    m_patience = patience;
    m_waitingSince = std::chrono::steady_clock::now();
    const UINT_PTR timer = SetTimer(nullptr, 0, kTickMs, OnTimer);
    run();
    KillTimer(nullptr, timer);
    g_running = nullptr;
    // After giving up, Advance has already reported the failure.
    if (m_next < m_steps.size() && !m_givenUp)
        ADD_FAILURE() << "the window closed before the step: " << m_steps[m_next].what;
    return m_next == m_steps.size();
}

void CALLBACK WindowScript::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (g_running)
        g_running->Advance();
}

void WindowScript::Advance() {
    // Asked again on each tick: closing a dialog enables its owner, which a later tick can then
    // close.
    if (m_givenUp) {
        EnumThreadWindows(GetCurrentThreadId(), AskToClose, 0);
        return;
    }
    if (m_next == m_steps.size()) {
        if (std::chrono::steady_clock::now() - m_waitingSince > m_patience) {
            ADD_FAILURE() << "the window stayed open after the last step";
            m_givenUp = true;
        }
        return;
    }
    // This refers into m_steps, so an action must not call Then on the running script: growing the
    // vector could move the step being executed.
    Step& step = m_steps[m_next];
    if (step.ready()) {
        // The next step waits from now on. Acting may enter a modal loop that runs
        // this timer again: the step is passed before.
        ++m_next;
        m_waitingSince = std::chrono::steady_clock::now();
        step.act();
    } else if (std::chrono::steady_clock::now() - m_waitingSince > m_patience) {
        ADD_FAILURE() << "waited in vain for: " << step.what;
        m_givenUp = true;
    }
}

namespace user {

HWND FindOwnedDialog(HWND owner, const std::wstring& caption) {
    return FindThreadWindow([&](HWND window) {
        return IsDialogOf(window, owner) && IsWindowEnabled(window) &&
               WindowText(window) == caption;
    });
}

HWND FindActiveOwnedDialog(HWND owner) {
    return FindThreadWindow(
        [&](HWND window) { return IsDialogOf(window, owner) && IsWindowEnabled(window); });
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring MessageBoxText(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The type is a value in the masked bits, not a set of flags: SS_RIGHT (2) shares a bit
        // with SS_ICON (3), so only equality tells them apart.
        const bool isIcon = (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
        if (ClassOf(child) == L"Static" && !isIcon && GetWindowTextLengthW(child) > 0)
            return WindowText(child);
    }
    return {};
}

bool MessageBoxHasIcon(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const bool isIcon = (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
        if (isIcon && IsWindowVisible(child) && SendMessageW(child, STM_GETICON, 0, 0) != 0)
            return true;
    }
    return false;
}

void Click(HWND button) {
    // Posted, because a sent click would return only after its handler, which may run a whole
    // modal dialog.
    PostMessageW(button, BM_CLICK, 0, 0);
}

void Type(HWND edit, const std::wstring& text) {
    SetFocus(edit);
    // Posted like the characters, so the selection is made before the first of them arrives.
    PostMessageW(edit, EM_SETSEL, 0, -1);
    // A selection replaced by the first character, as typing over it does; an empty
    // text is a Delete of the selection.
    if (text.empty())
        PostMessageW(edit, WM_KEYDOWN, VK_DELETE, 0);
    for (wchar_t c : text)
        PostMessageW(edit, WM_CHAR, c, 1);
}

// Posting puts the key through the modal loop, where a dialog turns Tab, Enter or Escape into
// navigation or a command; a sent message would go straight to the focused control.
void PressKey(UINT virtualKey) {
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, virtualKey, 1);
    PostMessageW(focus, WM_KEYUP, virtualKey, 0xC0000001);
}

} // namespace user
