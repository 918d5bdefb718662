#include "WriteMode.h"

#include "Mailbox.h"
#include "OperationReport.h"

bool SwitchToWriteMode(OperationReport& report) {
    if (SendWriteEnable() == 0)
        return true;
    report.Box(BoxKind::failure, "Error!", kWriteModeFailure);
    report.Log(kWriteModeFailure);
    return false;
}
