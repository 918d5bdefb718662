// SPDX-License-Identifier: MIT
// Dialog templates as data: every window's controls with their ids, kinds, texts,
// geometry in dialog units and styles, in template order (which is the tab order).
// Both windows are built from them: ui/DialogBuilder.h turns a template into Qt
// widgets, win32/DialogTemplateBytes.h into the in-memory template that the system's
// dialog functions create the controls from. Each kind and flag below names what it
// becomes in each: Qt first, then Win32.
#pragma once

#include <span>

enum class ControlKind {
    // QPushButton, BUTTON with BS_PUSHBUTTON; Enter or Space clicks it while it has
    // the focus.
    PushButton,
    // QPushButton that is the default, BUTTON with BS_DEFPUSHBUTTON: Enter clicks it
    // wherever the focus is in the dialog.
    DefaultPushButton,
    StaticText,     // QLabel, STATIC; a label starts a group in Win32, for the arrow keys
    SingleLineEdit, // QLineEdit, EDIT with ES_AUTOHSCROLL
    MultiLineEdit,  // QPlainTextEdit, EDIT with ES_MULTILINE
    IconPicture,    // QLabel or STATIC with SS_ICON, showing the application icon IDR_MAINFRAME
    ProgressBar,    // QProgressBar or msctls_progress32, range 0 to 100, no text
};

// Control styles; combine with |.
enum ControlStyle : unsigned {
    StyleNone = 0,
    TabStop = 1u << 0,        // takes the focus by Tab and by click; WS_TABSTOP
    Disabled = 1u << 1,       // starts disabled; WS_DISABLED
    Border = 1u << 2,         // framed edit field or progress bar; WS_BORDER
    ReadOnly = 1u << 3,       // text can be selected and copied, not edited; ES_READONLY
    Centred = 1u << 4,        // text centred horizontally; SS_CENTER, ES_CENTER
    RightAligned = 1u << 9,   // static text: text against the right edge; SS_RIGHT
    DigitsOnly = 1u << 5,     // typing accepts digits only; ES_NUMBER
    NoWrap = 1u << 6,         // multi-line edit: long lines scroll instead of wrapping
    BothScrollBars = 1u << 7, // multi-line edit: both scroll bars always shown
    Smooth = 1u << 8,         // progress bar drawn as one continuous bar (Qt: always)
};

// Window styles; combine with |.
enum DialogStyle : unsigned {
    DialogStyleNone = 0,
    SystemMenu = 1u << 0,  // close box in the title bar; WS_SYSMENU
    MinimizeBox = 1u << 1, // minimise box in the title bar; WS_MINIMIZEBOX
    AppWindow = 1u << 2,   // a window of its own with a taskbar button; WS_EX_APPWINDOW
};

struct ControlTemplate {
    int id; // IDC_..., IDOK, or IDC_STATIC for labels and pictures
    // The control's name in Qt (its objectName), e.g. "IDC_CONNECT"; Win32 knows a
    // control by its id alone.
    const char* idName;
    ControlKind kind;
    const char* text;        // initial text, 8-bit; empty for pictures and bars
    int x, y, width, height; // dialog units
    unsigned style;          // ControlStyle flags
    // Static text: the id of the control it labels, which then takes this text as its
    // accessible name (what a screen reader announces: Qt's buddy, in Win32 the name
    // the window gives through MSAA). 0 for none.
    int buddy = 0;
    // Accessible name where the visible text alone does not say what the control is
    // for, e.g. three buttons that all read "Change"; nullptr keeps the text.
    const char* accessibleName = nullptr;
};

struct DialogTemplate {
    int id;              // IDD_...
    const char* idName;  // the dialog's objectName in Qt, e.g. "IDD_ABOUTBOX"
    const char* caption; // window title
    int width, height;   // client area in dialog units (the dialog's font's, in both)
    unsigned style;      // DialogStyle flags
    std::span<const ControlTemplate> controls;
};

// One definition per file: res/<Name>Template.cpp.
extern const DialogTemplate kMainWindowTemplate; // IDD_KEYBOARDUPDATE_DIALOG
extern const DialogTemplate kAboutBoxTemplate;   // IDD_ABOUTBOX
extern const DialogTemplate kInputBoxTemplate;   // IDD_INPUTBOX
extern const DialogTemplate kProgressTemplate;   // IDD_PROGRESS
