// SPDX-License-Identifier: MIT
// IDD_INPUTBOX: one line of text with a prompt above it, OK and Cancel. The caption
// and the prompt text are placeholders that CInputBox always replaces.
#include "res/DialogTemplate.h"
#include "res/resource.h"

namespace {

constexpr ControlTemplate kControls[] = {
    {IDOK, "IDOK", ControlKind::DefaultPushButton, "OK", 54, 42, 50, 14, TabStop},
    {IDCANCEL, "IDCANCEL", ControlKind::PushButton, "Cancel", 108, 42, 50, 14, TabStop},
    {IDC_VALUE, "IDC_VALUE", ControlKind::SingleLineEdit, "", 7, 18, 151, 14, Border | TabStop},
    // The prompt names the field for screen readers, whatever text it is given.
    {IDC_PROMPT, "IDC_PROMPT", ControlKind::StaticText, "Static", 7, 8, 151, 8, StyleNone,
     IDC_VALUE},
};

} // namespace

const DialogTemplate kInputBoxTemplate = {IDD_INPUTBOX, "IDD_INPUTBOX", "Dialog", 165,
                                          65,           SystemMenu,     kControls};
