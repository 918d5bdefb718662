// Switching the keyboard to write mode before a change.
#pragma once

class CKestaKeyboardUpdateDlg;

// Sends CMD_WRITE_ENABLE. When the write fails, the user is shown an error box and,
// once it is closed, the same text is logged. Returns whether the block was written.
bool SwitchToWriteMode(CKestaKeyboardUpdateDlg& dlg);
