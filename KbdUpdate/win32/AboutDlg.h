// SPDX-License-Identifier: MIT
// The About box (IDD_ABOUTBOX): the icon, the program's name and version, and OK.
#pragma once

#include "win32/Dialog.h"

class CAboutDlg : public Dialog {
public:
    CAboutDlg();
};
