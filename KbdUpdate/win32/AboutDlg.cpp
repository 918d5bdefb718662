// SPDX-License-Identifier: MIT
#include "win32/AboutDlg.h"

// OK, Escape and the close box end it: the base's handling of OK and Cancel.
CAboutDlg::CAboutDlg() : Dialog(kAboutBoxTemplate) {}
