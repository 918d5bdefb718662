// SPDX-License-Identifier: MIT
// What a window of this thread shows and where: its whole text, and its rectangle in
// its parent's client coordinates (where a dialog's control sits).
#pragma once

#include "win32/Win32.h"

#include <string>

std::wstring WindowText(HWND window);
RECT RectInParent(HWND window);
