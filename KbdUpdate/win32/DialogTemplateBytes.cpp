// SPDX-License-Identifier: MIT
#include "win32/DialogTemplateBytes.h"

#include "device/windows/WideText.h"
#include "win32/Win32.h"

#include <commctrl.h>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

constexpr wchar_t kFontFace[] = L"MS Shell Dlg";
constexpr std::uint16_t kFontPoints = 8;

// Appends the little-endian fields of a DLGTEMPLATEEX and its DLGITEMTEMPLATEEX entries.
class TemplateWriter {
public:
    void Word(std::uint16_t value) { Append(&value, sizeof value); }
    void Dword(std::uint32_t value) { Append(&value, sizeof value); }
    void Byte(std::uint8_t value) { Append(&value, sizeof value); }
    // A zero-terminated UTF-16 string.
    void String(const std::wstring& text) {
        Append(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    }
    // A resource given by number instead of by name.
    void Ordinal(std::uint16_t id) {
        Word(0xFFFF);
        Word(id);
    }
    // Every control entry starts on a DWORD boundary.
    void AlignToDword() {
        while (m_bytes.size() % 4 != 0)
            m_bytes.push_back(std::byte{0});
    }
    std::vector<std::byte> Take() { return std::move(m_bytes); }

private:
    void Append(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::byte*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    }
    std::vector<std::byte> m_bytes;
};

const wchar_t* WindowClass(ControlKind kind) {
    switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
        return WC_BUTTONW;
    case ControlKind::StaticText:
    case ControlKind::IconPicture:
        return WC_STATICW;
    case ControlKind::SingleLineEdit:
    case ControlKind::MultiLineEdit:
        return WC_EDITW;
    case ControlKind::ProgressBar:
        return PROGRESS_CLASSW;
    }
    throw std::logic_error("unknown control kind");
}

DWORD KindStyle(const ControlTemplate& control) {
    const auto has = [&control](unsigned flag) { return (control.style & flag) != 0; };
    switch (control.kind) {
    case ControlKind::PushButton:
        return BS_PUSHBUTTON;
    case ControlKind::DefaultPushButton:
        return BS_DEFPUSHBUTTON;
    case ControlKind::StaticText:
        // A label starts a group, so that arrow keys never move past it.
        return WS_GROUP | (has(RightAligned) ? SS_RIGHT : has(Centred) ? SS_CENTER : SS_LEFT);
    case ControlKind::IconPicture:
        return SS_ICON;
    case ControlKind::SingleLineEdit:
        return ES_AUTOHSCROLL | (has(Centred) ? ES_CENTER : ES_LEFT) |
               (has(ReadOnly) ? ES_READONLY : 0) | (has(DigitsOnly) ? ES_NUMBER : 0);
    case ControlKind::MultiLineEdit:
        return ES_MULTILINE | (has(NoWrap) ? ES_AUTOHSCROLL : 0) |
               (has(ReadOnly) ? ES_READONLY : 0) |
               (has(BothScrollBars) ? WS_VSCROLL | WS_HSCROLL : 0);
    case ControlKind::ProgressBar:
        return has(Smooth) ? PBS_SMOOTH : 0;
    }
    throw std::logic_error("unknown control kind");
}

DWORD ControlStyle(const ControlTemplate& control) {
    DWORD style = WS_CHILD | WS_VISIBLE | KindStyle(control);
    if (control.style & TabStop)
        style |= WS_TABSTOP;
    if (control.style & Disabled)
        style |= WS_DISABLED;
    if (control.style & Border)
        style |= WS_BORDER;
    return style;
}

DWORD DialogWindowStyle(const DialogTemplate& dialogTemplate) {
    // DS_SHELLFONT: the font below, shown as the system's dialog font. DS_CENTER: the
    // templates all stand at 0, 0, which means "over the owner" for a dialog.
    DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SHELLFONT | DS_CENTER;
    if (dialogTemplate.style & SystemMenu)
        style |= WS_SYSMENU;
    if (dialogTemplate.style & MinimizeBox)
        style |= WS_MINIMIZEBOX;
    return style;
}

std::int16_t DialogUnits(int value) {
    if (value < INT16_MIN || value > INT16_MAX)
        throw std::out_of_range("a dialog template coordinate does not fit 16 bits");
    return static_cast<std::int16_t>(value);
}

void WriteRectangle(TemplateWriter& out, int x, int y, int width, int height) {
    for (int value : {x, y, width, height})
        out.Word(static_cast<std::uint16_t>(DialogUnits(value)));
}

void WriteControl(TemplateWriter& out, const ControlTemplate& control) {
    out.AlignToDword();
    out.Dword(0); // help id
    out.Dword(0); // extended style
    out.Dword(ControlStyle(control));
    WriteRectangle(out, control.x, control.y, control.width, control.height);
    // IDC_STATIC (-1) becomes 0xFFFFFFFF, as a resource compiler writes it.
    out.Dword(static_cast<std::uint32_t>(control.id));
    out.String(WindowClass(control.kind));
    if (control.kind == ControlKind::IconPicture)
        out.Ordinal(IDR_MAINFRAME);
    else
        out.String(WideFromUtf8(control.text));
    out.Word(0); // no creation data
}

} // namespace

std::vector<std::byte> DialogTemplateBytes(const DialogTemplate& dialogTemplate) {
    TemplateWriter out;
    out.Word(1);      // DLGTEMPLATEEX version
    out.Word(0xFFFF); // signature of the extended template
    out.Dword(0);     // help id
    out.Dword(dialogTemplate.style & AppWindow ? WS_EX_APPWINDOW : 0);
    out.Dword(DialogWindowStyle(dialogTemplate));
    out.Word(static_cast<std::uint16_t>(dialogTemplate.controls.size()));
    WriteRectangle(out, 0, 0, dialogTemplate.width, dialogTemplate.height);
    out.Word(0); // no menu
    out.Word(0); // the dialog class
    out.String(WideFromUtf8(dialogTemplate.caption));
    out.Word(kFontPoints);
    out.Word(FW_NORMAL);
    out.Byte(FALSE); // not italic
    out.Byte(DEFAULT_CHARSET);
    out.String(kFontFace);
    for (const ControlTemplate& control : dialogTemplate.controls)
        WriteControl(out, control);
    return out.Take();
}
