// SPDX-License-Identifier: MIT
// Dialog templates as data: every window's controls with their ids, kinds, texts,
// geometry in dialog units and styles, in template order (which is the tab order).
// DialogBuilder.h turns a template into widgets.
#pragma once

#include <span>

enum class ControlKind {
    PushButton,        // QPushButton; Enter or Space clicks it while it has the focus
    DefaultPushButton, // QPushButton that Enter clicks wherever the focus is in the dialog
    StaticText,        // QLabel
    SingleLineEdit,    // QLineEdit
    MultiLineEdit,     // QPlainTextEdit
    IconPicture,       // QLabel showing the application icon IDR_MAINFRAME
    ProgressBar,       // QProgressBar, range 0 to 100, no text
};

// Control styles; combine with |.
enum ControlStyle : unsigned {
    StyleNone = 0,
    TabStop = 1u << 0,        // takes the focus by Tab and by click
    Disabled = 1u << 1,       // starts disabled
    Border = 1u << 2,         // framed edit field or progress bar
    ReadOnly = 1u << 3,       // text can be selected and copied, not edited
    Centred = 1u << 4,        // text centred horizontally
    RightAligned = 1u << 9,   // static text: text against the right edge
    DigitsOnly = 1u << 5,     // typing accepts digits only
    NoWrap = 1u << 6,         // multi-line edit: long lines scroll instead of wrapping
    BothScrollBars = 1u << 7, // multi-line edit: both scroll bars always shown
    Smooth = 1u << 8,         // progress bar drawn as one continuous bar
};

// Window styles; combine with |.
enum DialogStyle : unsigned {
    DialogStyleNone = 0,
    SystemMenu = 1u << 0,  // close box in the title bar
    MinimizeBox = 1u << 1, // minimise box in the title bar
    AppWindow = 1u << 2,   // a window of its own with a taskbar button
};

struct ControlTemplate {
    int id;             // IDC_..., IDOK, or IDC_STATIC for labels and pictures
    const char* idName; // the control's objectName, e.g. "IDC_CONNECT"
    ControlKind kind;
    const char* text;        // initial text; empty for pictures and bars
    int x, y, width, height; // dialog units
    unsigned style;          // ControlStyle flags
    // Static text: the id of the control it labels, which then takes this text as its
    // accessible name (what a screen reader announces). 0 for none.
    int buddy = 0;
    // Accessible name where the visible text alone does not say what the control is
    // for, e.g. three buttons that all read "Change"; nullptr keeps the text.
    const char* accessibleName = nullptr;
};

struct DialogTemplate {
    int id;              // IDD_...
    const char* idName;  // the dialog's objectName, e.g. "IDD_ABOUTBOX"
    const char* caption; // window title
    int width, height;   // client area in dialog units
    unsigned style;      // DialogStyle flags
    std::span<const ControlTemplate> controls;
};

// One definition per file: res/<Name>Template.cpp.
extern const DialogTemplate kMainWindowTemplate; // IDD_KEYBOARDUPDATE_DIALOG
extern const DialogTemplate kAboutBoxTemplate;   // IDD_ABOUTBOX
extern const DialogTemplate kInputBoxTemplate;   // IDD_INPUTBOX
extern const DialogTemplate kProgressTemplate;   // IDD_PROGRESS
