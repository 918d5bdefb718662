// SPDX-License-Identifier: MIT
// IDD_KEYBOARDUPDATE_DIALOG: Connect/Disconnect, five information rows, the log.
#include "res/DialogTemplate.h"
#include "res/resource.h"

namespace {

// The labels of the five rows end where their fields begin: their text keeps to the
// right edge, whatever the font.
constexpr unsigned kRowLabel = RightAligned;
// Read-only fields stay tab stops so that their values can be reached and copied from the
// keyboard.
constexpr unsigned kInfoField = Border | TabStop | Centred | ReadOnly;
// The buttons start disabled because no keyboard is connected when the window opens.
constexpr unsigned kChangeButton = TabStop | Disabled;

// Order matters here: Tab visits Connect, the first three fields, the three Change buttons, the
// last two fields and then the log. Each row label's x plus width comes to 72 (42 + 30, 16 + 56
// and so on), four units before the fields at 76, so a label that is moved or resized must keep
// that sum. A label names its field through the buddy id; the buttons and the log have no label,
// so they pass 0 there to reach the accessible name that follows.
constexpr ControlTemplate kControls[] = {
    {IDC_STATIC, "IDC_STATIC", ControlKind::StaticText, "Address:", 42, 44, 30, 8, kRowLabel,
     IDC_ADDRESS},
    {IDC_STATIC, "IDC_STATIC", ControlKind::StaticText, "Battery capacity:", 16, 60, 56, 8,
     kRowLabel, IDC_BATTERY},
    {IDC_STATIC, "IDC_STATIC", ControlKind::StaticText, "Firmware version:", 14, 76, 58, 8,
     kRowLabel, IDC_FW_VERSION},
    {IDC_CONNECT, "IDC_CONNECT", ControlKind::PushButton, "Connect", 48, 21, 100, 14, TabStop},
    {IDC_ADDRESS, "IDC_ADDRESS", ControlKind::SingleLineEdit, "", 76, 42, 48, 14, kInfoField},
    {IDC_BATTERY, "IDC_BATTERY", ControlKind::SingleLineEdit, "", 76, 58, 48, 14,
     kInfoField | DigitsOnly},
    {IDC_FW_VERSION, "IDC_FW_VERSION", ControlKind::SingleLineEdit, "", 76, 74, 48, 14, kInfoField},
    {IDC_CHANGE_ADDRESS, "IDC_CHANGE_ADDRESS", ControlKind::PushButton, "Change", 128, 42, 50, 14,
     kChangeButton, 0, "Change address"},
    {IDC_CHANGE_BATTERY, "IDC_CHANGE_BATTERY", ControlKind::PushButton, "Change", 128, 59, 50, 14,
     kChangeButton, 0, "Change battery capacity"},
    {IDC_CHANGE_FIRMWARE, "IDC_CHANGE_FIRMWARE", ControlKind::PushButton, "Change", 128, 76, 50, 14,
     kChangeButton, 0, "Change firmware"},
    {IDC_STATIC, "IDC_STATIC", ControlKind::StaticText, "Bootloader version:", 8, 92, 64, 8,
     kRowLabel, IDC_BOOT_VERSION},
    {IDC_BOOT_VERSION, "IDC_BOOT_VERSION", ControlKind::SingleLineEdit, "", 76, 90, 48, 14,
     kInfoField},
    {IDC_STATIC, "IDC_STATIC", ControlKind::StaticText, "Updater version:", 17, 108, 55, 8,
     kRowLabel, IDC_UPDATER_VERSION},
    {IDC_UPDATER_VERSION, "IDC_UPDATER_VERSION", ControlKind::SingleLineEdit, "", 76, 106, 48, 14,
     kInfoField},
    {IDC_LOG, "IDC_LOG", ControlKind::MultiLineEdit, "", 5, 130, 185, 123,
     Border | BothScrollBars | TabStop | NoWrap | ReadOnly, 0, "Activity log"},
};

} // namespace

// The log ends at 190 across and 253 down, which leaves a margin of 7 units inside this 197 by 260
// client area. In Win32 the minimise box appears only together with the system menu, so the two
// flags belong together.
const DialogTemplate kMainWindowTemplate = {IDD_KEYBOARDUPDATE_DIALOG,
                                            "IDD_KEYBOARDUPDATE_DIALOG",
                                            "Kesta Keyboard Update",
                                            197,
                                            260,
                                            SystemMenu | MinimizeBox | AppWindow,
                                            kControls};
