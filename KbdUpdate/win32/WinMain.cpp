// SPDX-License-Identifier: MIT
// KestaKeyboardUpdate.exe: the main window, run modally; the program ends when it
// closes. The mailbox file, if still open, is closed when the program's globals are
// destroyed after WinMain returns; nothing is sent to the keyboard then.
#include "device/SessionRecord.h"
#include "win32/KestaKeyboardUpdateDlg.h"
#include "win32/MessageBox.h"

#include <commctrl.h>
#include <exception>
#include <objbase.h>

namespace {

// The thread as a single-threaded COM apartment for the program's life: the file
// dialog's shell parts expect one, and the objects that screen readers ask the controls
// for are handed to the reader's process through COM.
class ComApartment {
public:
    ComApartment() : m_joined(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (m_joined)
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool m_joined;
};

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Held until the process ends: the installer waits for it to go before it replaces
    // this program's file.
    CreateMutexW(nullptr, FALSE, KESTA_RUNNING_MUTEX);
    const ComApartment com;
    // Registers the common controls' window classes, the progress bar's among them.
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    // The window takes no options: a session record is asked for through the
    // environment. One that cannot be written ends the program before anything is sent.
    if (const auto unwritable = StartSessionRecordFromEnvironment(ApplicationName())) {
        ShowMessageBox(nullptr, *unwritable, ApplicationName(), MB_ICONSTOP);
        return 1;
    }
    try {
        CKestaKeyboardUpdateDlg dlg;
        dlg.DoModal(nullptr);
    } catch (const std::exception& error) {
        // The window could not be made: nothing else can show what went wrong.
        ShowMessageBox(nullptr, error.what(), ApplicationName(), MB_ICONSTOP);
        return 1;
    }
    return 0;
}
