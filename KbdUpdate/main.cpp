// SPDX-License-Identifier: MIT
#include "ui/KestaKeyboardUpdateApp.h"

// The mailbox file, if still open, is closed when the program's globals are destroyed
// after main returns; nothing is sent to the keyboard then.
int main(int argc, char* argv[]) {
    CKestaKeyboardUpdateApp app(argc, argv);
    app.InitInstance();
    return 0;
}
