// SPDX-License-Identifier: MIT
#include "win32/TaskbarProgress.h"

#include "win32/KestaKeyboardUpdateDlg.h"

namespace {

// Failures of the shell's calls change nothing for the window: the button shows less.
class ShellButton : public TaskbarButton {
public:
    // Takes over the caller's reference to `list` without adding one; the destructor releases it,
    // so a copy would release it twice.
    ShellButton(HWND window, ITaskbarList3* list) : m_window(window), m_list(list) {}
    ~ShellButton() override { m_list->Release(); }
    ShellButton(const ShellButton&) = delete;
    ShellButton& operator=(const ShellButton&) = delete;

    void SetProgressState(TBPFLAG state) override { m_list->SetProgressState(m_window, state); }
    void SetProgressValue(ULONGLONG completed, ULONGLONG total) override {
        m_list->SetProgressValue(m_window, completed, total);
    }

private:
    HWND m_window;
    ITaskbarList3* m_list;
};

// Used when the shell's object cannot be had, so that TaskbarProgress can call its button without
// checking.
class NoButton : public TaskbarButton {
public:
    void SetProgressState(TBPFLAG) override {}
    void SetProgressValue(ULONGLONG, ULONGLONG) override {}
};

} // namespace

std::unique_ptr<TaskbarButton> ShellTaskbarButton(HWND window) {
    ITaskbarList3* list = nullptr;
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                reinterpret_cast<void**>(&list))))
        return std::make_unique<NoButton>();
    // The list must be initialised before its other methods are called; on failure the reference
    // is still ours to release.
    if (FAILED(list->HrInit())) {
        list->Release();
        return std::make_unique<NoButton>();
    }
    return std::make_unique<ShellButton>(window, list);
}

PFN_MAKE_TASKBAR_BUTTON g_pfnMakeTaskbarButton = ShellTaskbarButton;

TaskbarProgress::TaskbarProgress(const CKestaKeyboardUpdateDlg& window) : m_window(window) {}

TaskbarProgress::~TaskbarProgress() = default;

// The button is made at the first call, when the window handle is needed, and kept for later runs.
// The state is set once per run, which also replaces an error left by the last one.
void TaskbarProgress::Show(int percent) {
    if (!m_button)
        m_button = g_pfnMakeTaskbarButton(m_window.m_hWnd);
    if (!m_shown) {
        m_button->SetProgressState(TBPF_NORMAL);
        m_shown = true;
    }
    m_button->SetProgressValue(static_cast<ULONGLONG>(percent), 100);
}

// After Show(40), End(true) leaves the bar in its error state until UserActed() clears it;
// End(false) clears it at once.
void TaskbarProgress::End(bool failed) {
    if (!m_shown)
        return;
    m_button->SetProgressState(failed ? TBPF_ERROR : TBPF_NOPROGRESS);
    m_shown = false;
    m_failed = failed;
}

void TaskbarProgress::UserActed() {
    // m_failed is set only after a Show(), so m_button exists below.
    if (!m_failed)
        return;
    m_button->SetProgressState(TBPF_NOPROGRESS);
    m_failed = false;
}
