// SPDX-License-Identifier: MIT
// IDD_ABOUTBOX: the icon, the program's name and version, and OK.
#include "res/DialogTemplate.h"
#include "res/resource.h"

namespace {

// Lays out the About box as constant data, with the text column starting at 42, clear of the icon
// that ends at 35.
constexpr ControlTemplate kControls[] = {
    {IDC_STATIC, "IDC_STATIC", ControlKind::IconPicture, "", 14, 14, 21, 20, StyleNone},
    {IDC_STATIC, "IDC_STATIC", ControlKind::StaticText, "KestaKeyboardUpdate, Version 1.0", 42, 14,
     114, 8, StyleNone},
    {IDC_STATIC, "IDC_STATIC", ControlKind::StaticText, "For the Orvane Kesta keyboard", 42, 26,
     114, 8, StyleNone},
    {IDOK, "IDOK", ControlKind::DefaultPushButton, "OK", 113, 41, 50, 14, TabStop},
};

} // namespace

// The header's extern declaration gives this const object external linkage, so other files can
// refer to it.
const DialogTemplate kAboutBoxTemplate = {
    IDD_ABOUTBOX, "IDD_ABOUTBOX", "About KestaKeyboardUpdate", 170, 62, SystemMenu, kControls};
