/*
 * Turns the status of SendWriteEnable, where zero means success, into a bool for the Change
 * handlers.
 */
#include "WriteMode.h"

#include "CommandBlock.h"
#include "KestaKeyboardUpdateDlg.h"
#include "MessageBox.h"

bool SwitchToWriteMode(CKestaKeyboardUpdateDlg& dlg) {
    if (SendWriteEnable() == 0)
        return true;
    constexpr char kFailure[] = "ERROR! Can't switch to write mode!";
    ShowMessageBox(dlg, kFailure, "Error!");
    dlg.AddLog(kFailure);
    return false;
}
