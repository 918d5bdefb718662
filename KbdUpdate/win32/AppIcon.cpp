// SPDX-License-Identifier: MIT
#include "win32/AppIcon.h"

// Looks in the running executable's own module, by resource number.
HICON LoadAppIcon() {
    return LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
}
