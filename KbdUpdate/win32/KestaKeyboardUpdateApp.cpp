// SPDX-License-Identifier: MIT
#include "win32/KestaKeyboardUpdateApp.h"

#include "device/SessionRecord.h"
#include "win32/KestaKeyboardUpdateDlg.h"
#include "win32/MessageBox.h"

#include <commctrl.h>
#include <exception>
#include <objbase.h>

namespace {

// The thread as a single-threaded COM apartment while the window runs: the file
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

bool CKestaKeyboardUpdateApp::InitInstance() {
    // Held until the process ends: the installer waits for it to go before it replaces
    // this program's file.
    CreateMutexW(nullptr, FALSE, KESTA_RUNNING_MUTEX);
    // Registers the common controls' window classes, the progress bar's among them.
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    // Windows starts the program again after an update of the system restarted the
    // computer, or after it crashed or hung, for instance in the middle of a firmware
    // write that left the keyboard erased. It takes no options, so it restarts without
    // arguments. Nothing else depends on the registration: where it fails, Windows just
    // does not restart the program.
    RegisterApplicationRestart(nullptr, 0);
    const ComApartment com;
    // The window takes no options: a session record is asked for through the
    // environment. One that cannot be written ends the program before anything is sent.
    if (const auto unwritable = StartSessionRecordFromEnvironment(ApplicationName())) {
        ShowMessageBox(nullptr, *unwritable, ApplicationName(), MB_ICONSTOP);
        m_nExitCode = 1;
        return false;
    }
    try {
        CKestaKeyboardUpdateDlg dlg;
        dlg.DoModal(nullptr);
    } catch (const std::exception& error) {
        // The window could not be made: nothing else can show what went wrong.
        ShowMessageBox(nullptr, error.what(), ApplicationName(), MB_ICONSTOP);
        m_nExitCode = 1;
    }
    return false;
}
