// SPDX-License-Identifier: MIT
#include "core/WriteMode.h"

#include "core/OperationReport.h"
#include "device/Mailbox.h"

// Turns SendWriteEnable's 0 or 1 into a bool; g_pfnWriteBlock must be set first, as the send calls
// through it.
bool SwitchToWriteMode(OperationReport& report) {
    if (SendWriteEnable() == 0)
        return true;
    report.Box(BoxKind::failure, "Error!", kWriteModeFailure);
    report.Log(kWriteModeFailure);
    return false;
}
