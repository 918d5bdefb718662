// SPDX-License-Identifier: MIT
#include "win32/MessagePump.h"

// Empties the thread's message queue without waiting for new messages.
void ProcessPendingMessages(HWND modeless) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            // Going on would take the quit just posted again, and the loop would never end.
            return;
        }
        if (modeless && IsDialogMessageW(modeless, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
