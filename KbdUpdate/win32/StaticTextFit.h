// SPDX-License-Identifier: MIT
// Labels that keep their whole text whatever the font.
#pragma once

#include "res/DialogTemplate.h"
#include "win32/Win32.h"

// Every static text of `dialog` grown to the text it shows as built, in its own font
// (res/LabelFit.h). `dialog` was built from `dialogTemplate`, its controls in template
// order.
void FitStaticTexts(HWND dialog, const DialogTemplate& dialogTemplate);
