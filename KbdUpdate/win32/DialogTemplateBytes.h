// SPDX-License-Identifier: MIT
// A dialog template (res/DialogTemplate.h) as the in-memory DLGTEMPLATEEX that the
// dialog functions (DialogBoxIndirectParamW, CreateDialogIndirectParamW) take: the
// caption, the font "MS Shell Dlg" at 8 points, and every control with its id, window
// class, styles and rectangle in dialog units, in template order (the tab order).
#pragma once

#include "res/DialogTemplate.h"

#include <cstddef>
#include <vector>

// The bytes start DWORD-aligned, as the dialog functions require (vector storage is).
std::vector<std::byte> DialogTemplateBytes(const DialogTemplate& dialogTemplate);
