// SPDX-License-Identifier: MIT
// KestaKeyboardUpdate.exe: the application object runs the main window; the program
// ends when it closes. The mailbox file, if still open, is closed when the program's
// globals are destroyed after WinMain returns; nothing is sent to the keyboard then.
#include "win32/KestaKeyboardUpdateApp.h"
#include "win32/Win32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CKestaKeyboardUpdateApp app;
    app.InitInstance();
    return app.ExitInstance();
}
