// SPDX-License-Identifier: MIT
// A control's accessible object as the system makes it, with the name a screen reader
// announces replaced: either a fixed name or the current text of the label that names
// the control.
#pragma once

#include "win32/Win32.h"

#include <oleacc.h>
#include <string>
#include <string_view>

// Wraps `standard` (the system's object for the control's client area), which it holds
// a reference to; every question but the control's own name goes to it. Returns the
// wrapper with one reference, or null when memory runs out.
IAccessible* NamedAccessible(IAccessible* standard, HWND control, std::wstring_view name);
IAccessible* LabelledAccessible(IAccessible* standard, HWND control, HWND label);

// The text a static control shows for `text`: "&&" is one "&", a lone "&" only
// underlines the letter after it.
std::wstring ShownLabelText(std::wstring_view text);
