// SPDX-License-Identifier: MIT
// Labels that keep their whole text whatever the font.
#pragma once

#include "res/DialogTemplate.h"
#include "win32/Win32.h"

// The templates were laid out for the narrow font of older systems: a static text of
// `dialog` wider than its box grows away from the edge its text is aligned to (both
// ways when centred), so that it does not wrap out of sight and aligned edges stay
// lined up. `dialog` was built from `dialogTemplate`, its controls in template order.
void FitStaticTexts(HWND dialog, const DialogTemplate& dialogTemplate);
