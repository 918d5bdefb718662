// SPDX-License-Identifier: MIT
// The flash's progress outside the window, for a user who looks away: on the window's
// taskbar button (ITaskbarList3). Shown while the pages are written; a failed page
// turns it to the error state until the user's next action.
#pragma once

#include "win32/Win32.h"

#include <memory>
#include <shobjidl.h>

class CKestaKeyboardUpdateDlg;

// What the window asks of its taskbar button: the shell's in the program
// (ShellTaskbarButton), one that records the calls in tests.
class TaskbarButton {
public:
    virtual ~TaskbarButton() = default;
    virtual void SetProgressState(TBPFLAG state) = 0;
    virtual void SetProgressValue(ULONGLONG completed, ULONGLONG total) = 0;
};

// The shell's taskbar button of the window. Where the shell has none (no taskbar, or
// COM not initialised on the thread), a button that does nothing: the taskbar is a
// display, and the work goes on without it.
std::unique_ptr<TaskbarButton> ShellTaskbarButton(HWND window);

// Makes the button of a window, when its progress is first shown; ShellTaskbarButton
// unless a test installs another.
using PFN_MAKE_TASKBAR_BUTTON = std::unique_ptr<TaskbarButton> (*)(HWND window);
extern PFN_MAKE_TASKBAR_BUTTON g_pfnMakeTaskbarButton;

class TaskbarProgress {
public:
    explicit TaskbarProgress(const CKestaKeyboardUpdateDlg& window);
    ~TaskbarProgress();

    // The pages are being written, this far (0 to 100).
    void Show(int percent);
    // The pages have ended; after a failed one the button shows the error state.
    void End(bool failed);
    // The user acts again (a handler starts): the error state is over.
    void UserActed();

private:
    const CKestaKeyboardUpdateDlg& m_window;
    // Made when the progress is first shown: the window and its button exist then.
    std::unique_ptr<TaskbarButton> m_button;
    bool m_shown = false;
    bool m_failed = false;
};
