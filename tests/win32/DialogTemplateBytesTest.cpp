// SPDX-License-Identifier: MIT
// The four dialog templates as the system builds them from DialogTemplateBytes: each
// control where the template puts it, in template order, with the window class and the
// styles that make it what it is.
#include "win32/DialogTemplateBytes.h"

#include "WindowScript.h"
#include "device/windows/WideText.h"
#include "win32/ChildWindow.h"
#include "win32/Win32.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

INT_PTR CALLBACK IdleDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

// The dialog made from the template's bytes, hidden, destroyed with the object.
class BuiltDialog {
public:
    explicit BuiltDialog(const DialogTemplate& dialogTemplate)
        : m_bytes(DialogTemplateBytes(dialogTemplate)),
          m_hWnd(CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                            reinterpret_cast<LPCDLGTEMPLATEW>(m_bytes.data()),
                                            nullptr, IdleDialogProc, 0)) {}
    ~BuiltDialog() { DestroyWindow(m_hWnd); }
    HWND Handle() const { return m_hWnd; }

    // The children in z-order, which is the order they were created in: template order.
    std::vector<HWND> Children() const {
        std::vector<HWND> children;
        for (HWND child = GetWindow(m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            children.push_back(child);
        return children;
    }

    // A rectangle in dialog units as pixels of this dialog's font. The position and the
    // size are converted each on its own, as the dialog manager does.
    RECT Pixels(int x, int y, int width, int height) const {
        RECT position{x, y, 0, 0};
        RECT size{0, 0, width, height};
        MapDialogRect(m_hWnd, &position);
        MapDialogRect(m_hWnd, &size);
        return {position.left, position.top, position.left + size.right,
                position.top + size.bottom};
    }

private:
    std::vector<std::byte> m_bytes;
    HWND m_hWnd;
};

LONG StyleOf(HWND window) {
    return GetWindowLongW(window, GWL_STYLE);
}

const DialogTemplate* const kTemplates[] = {&kMainWindowTemplate, &kAboutBoxTemplate,
                                            &kInputBoxTemplate, &kProgressTemplate};

} // namespace

// Every control of every template: created, in template order, with its id, its text
// and its rectangle in dialog units.
TEST(DialogTemplateBytes, EveryControlStandsWhereItsTemplatePutsIt) {
    for (const DialogTemplate* dialogTemplate : kTemplates) {
        SCOPED_TRACE(dialogTemplate->idName);
        const BuiltDialog dialog(*dialogTemplate);
        ASSERT_NE(dialog.Handle(), nullptr) << "error " << GetLastError();
        const std::vector<HWND> children = dialog.Children();
        ASSERT_EQ(children.size(), dialogTemplate->controls.size());
        for (std::size_t i = 0; i < children.size(); ++i) {
            const ControlTemplate& control = dialogTemplate->controls[i];
            SCOPED_TRACE(std::to_string(i) + " " + control.idName + " " + control.text);
            EXPECT_EQ(static_cast<std::uint16_t>(GetDlgCtrlID(children[i])),
                      static_cast<std::uint16_t>(control.id));
            if (control.kind != ControlKind::IconPicture) {
                EXPECT_EQ(WindowText(children[i]), WideFromUtf8(control.text));
            }
            const RECT expected =
                dialog.Pixels(control.x, control.y, control.width, control.height);
            const RECT actual = RectInParent(children[i]);
            EXPECT_EQ(actual.left, expected.left);
            EXPECT_EQ(actual.top, expected.top);
            // A picture takes the size of its icon.
            if (control.kind != ControlKind::IconPicture) {
                EXPECT_EQ(actual.right, expected.right);
                EXPECT_EQ(actual.bottom, expected.bottom);
            }
        }
        RECT client;
        GetClientRect(dialog.Handle(), &client);
        const RECT size = dialog.Pixels(0, 0, dialogTemplate->width, dialogTemplate->height);
        EXPECT_EQ(client.right, size.right);
        EXPECT_EQ(client.bottom, size.bottom);
        EXPECT_EQ(WindowText(dialog.Handle()), WideFromUtf8(dialogTemplate->caption));
        EXPECT_FALSE(IsWindowVisible(dialog.Handle())) << "visible only once shown";
    }
}

namespace {

struct WindowCase {
    const DialogTemplate* dialogTemplate;
    LONG style;   // must all be set
    LONG noStyle; // must all be clear
    LONG exStyle;
};

} // namespace

TEST(DialogTemplateBytes, WindowStyles) {
    constexpr LONG kFrame = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    const WindowCase cases[] = {
        {&kMainWindowTemplate, kFrame | WS_SYSMENU | WS_MINIMIZEBOX, WS_MAXIMIZEBOX | WS_THICKFRAME,
         WS_EX_APPWINDOW},
        {&kAboutBoxTemplate, kFrame | WS_SYSMENU, WS_MINIMIZEBOX | WS_THICKFRAME, 0},
        {&kInputBoxTemplate, kFrame | WS_SYSMENU, WS_MINIMIZEBOX | WS_THICKFRAME, 0},
        // No system menu, hence no close box.
        {&kProgressTemplate, kFrame, WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME, 0},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.dialogTemplate->idName);
        const BuiltDialog dialog(*c.dialogTemplate);
        const LONG style = StyleOf(dialog.Handle());
        EXPECT_EQ(style & c.style, c.style);
        EXPECT_EQ(style & c.noStyle, 0);
        EXPECT_EQ(GetWindowLongW(dialog.Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW, c.exStyle);
    }
}

namespace {

struct ControlCase {
    const DialogTemplate* dialogTemplate;
    int id;
    const wchar_t* windowClass;
    LONG style;   // must all be set
    LONG noStyle; // must all be clear
};

constexpr LONG kButtonType = BS_TYPEMASK;
constexpr LONG kEditStyleBits = 0xFFFF;

} // namespace

// The styles that make each control what it is, from the templates' descriptions.
TEST(DialogTemplateBytes, ControlStyles) {
    constexpr LONG kInfoFieldStyle =
        WS_BORDER | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL | ES_READONLY;
    const ControlCase cases[] = {
        {&kMainWindowTemplate, IDC_CONNECT, L"Button", WS_TABSTOP, WS_DISABLED | kButtonType},
        {&kMainWindowTemplate, IDC_ADDRESS, L"Edit", kInfoFieldStyle, ES_NUMBER | ES_MULTILINE},
        {&kMainWindowTemplate, IDC_BATTERY, L"Edit", kInfoFieldStyle | ES_NUMBER, ES_MULTILINE},
        {&kMainWindowTemplate, IDC_FW_VERSION, L"Edit", kInfoFieldStyle, ES_NUMBER},
        {&kMainWindowTemplate, IDC_BOOT_VERSION, L"Edit", kInfoFieldStyle, ES_NUMBER},
        {&kMainWindowTemplate, IDC_UPDATER_VERSION, L"Edit", kInfoFieldStyle, ES_NUMBER},
        {&kMainWindowTemplate, IDC_CHANGE_ADDRESS, L"Button", WS_TABSTOP | WS_DISABLED,
         kButtonType},
        {&kMainWindowTemplate, IDC_CHANGE_BATTERY, L"Button", WS_TABSTOP | WS_DISABLED,
         kButtonType},
        {&kMainWindowTemplate, IDC_CHANGE_FIRMWARE, L"Button", WS_TABSTOP | WS_DISABLED,
         kButtonType},
        // Left-aligned, multi-line, no word wrap, read-only; both scroll bars.
        {&kMainWindowTemplate, IDC_LOG, L"Edit",
         WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOHSCROLL |
             ES_READONLY,
         ES_CENTER | ES_RIGHT | ES_NUMBER},
        {&kAboutBoxTemplate, IDOK, L"Button", WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {&kInputBoxTemplate, IDOK, L"Button", WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {&kInputBoxTemplate, IDCANCEL, L"Button", WS_TABSTOP, kButtonType},
        {&kInputBoxTemplate, IDC_VALUE, L"Edit", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
         ES_READONLY | ES_NUMBER | ES_CENTER | ES_MULTILINE},
        {&kInputBoxTemplate, IDC_PROMPT, L"Static", WS_GROUP, SS_TYPEMASK},
        // The bar draws its own edge, whatever its border style.
        {&kProgressTemplate, IDC_PROGRESS, PROGRESS_CLASSW, PBS_SMOOTH, WS_TABSTOP},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(std::string(c.dialogTemplate->idName) + " control " + std::to_string(c.id));
        const BuiltDialog dialog(*c.dialogTemplate);
        HWND control = GetDlgItem(dialog.Handle(), c.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(user::ClassOf(control), c.windowClass);
        // An edit trades its border for an edge of an extended style.
        LONG style = StyleOf(control);
        if (GetWindowLongW(control, GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))
            style |= WS_BORDER;
        EXPECT_EQ(style & c.style, c.style);
        EXPECT_EQ(style & c.noStyle, 0);
    }
    // The info fields carry exactly the edit styles of their description.
    const BuiltDialog main(kMainWindowTemplate);
    EXPECT_EQ(StyleOf(GetDlgItem(main.Handle(), IDC_ADDRESS)) & kEditStyleBits, 0x0881);
    EXPECT_EQ(StyleOf(GetDlgItem(main.Handle(), IDC_BATTERY)) & kEditStyleBits, 0x2881);
    EXPECT_EQ(StyleOf(GetDlgItem(main.Handle(), IDC_LOG)) & kEditStyleBits, 0x0884);
}

// Enter must never click a button of the main window on its own: none is a default
// push button there.
TEST(DialogTemplateBytes, TheMainWindowHasNoDefaultButton) {
    const BuiltDialog main(kMainWindowTemplate);
    for (HWND child : main.Children()) {
        if (user::ClassOf(child) == L"Button") {
            SCOPED_TRACE(GetDlgCtrlID(child));
            EXPECT_EQ(StyleOf(child) & kButtonType, BS_PUSHBUTTON);
        }
    }
}

// The About box's picture is the application icon by its resource id.
TEST(DialogTemplateBytes, TheAboutBoxPictureIsAnIcon) {
    const BuiltDialog about(kAboutBoxTemplate);
    HWND picture = about.Children().front();
    EXPECT_EQ(user::ClassOf(picture), L"Static");
    EXPECT_EQ(StyleOf(picture) & SS_TYPEMASK, SS_ICON);
}
