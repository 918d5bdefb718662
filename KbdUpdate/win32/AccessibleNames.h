// SPDX-License-Identifier: MIT
// What a screen reader announces of a dialog's controls.
#pragma once

#include "res/DialogTemplate.h"
#include "win32/Win32.h"

// Gives the controls of `dialog` the accessible names its template gives them: a
// control with an accessible name of its own is announced by it, a control that a
// static text labels (its buddy) by that label's text as it stands when asked. Every
// other control keeps the name the system gives it. `dialog` was built from
// `dialogTemplate`, its controls in template order.
void NameControlsForScreenReaders(HWND dialog, const DialogTemplate& dialogTemplate);
