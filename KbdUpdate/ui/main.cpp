// SPDX-License-Identifier: MIT
// KestaKeyboardUpdate: the application object runs the main window; the program ends
// when it closes. The mailbox file, if still open, is closed when the program's globals
// are destroyed after main returns; nothing is sent to the keyboard then.
#include "ui/KestaKeyboardUpdateApp.h"

int main(int argc, char* argv[]) {
    CKestaKeyboardUpdateApp app(argc, argv);
    app.InitInstance();
    return app.ExitInstance();
}
