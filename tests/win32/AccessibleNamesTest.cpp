// SPDX-License-Identifier: MIT
// What a screen reader announces of the window's controls, asked the way it asks: the
// control's client object from the system, then its name. Fields are named by their
// labels, the three "Change" buttons and the log by what they are for, and a control
// the templates give no name keeps the one the system gives it.
#include "win32/Dialog.h"
#include "win32/InputBox.h"
#include "win32/NamedAccessible.h"

#include <gtest/gtest.h>
#include <oleacc.h>
#include <string>

namespace {

// The name the control's accessible object gives; empty when it has none. Fails the
// test when the system cannot give the object at all.
std::wstring AccessibleName(HWND control) {
    IAccessible* accessible = nullptr;
    const HRESULT found =
        AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&accessible));
    EXPECT_EQ(found, S_OK);
    if (FAILED(found) || !accessible)
        return {};
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT named = accessible->get_accName(self, &name);
    accessible->Release();
    EXPECT_TRUE(SUCCEEDED(named)) << std::hex << named;
    std::wstring text = name ? std::wstring(name, SysStringLen(name)) : std::wstring();
    SysFreeString(name);
    return text;
}

std::string Narrow(const std::wstring& text) {
    return {text.begin(), text.end()};
}

struct NamedControl {
    int id;
    const wchar_t* name;
};

class AccessibleNames : public testing::Test {
protected:
    // A screen reader is a COM client: Windows asks it for an apartment (Wine does not).
    AccessibleNames() { CoInitialize(nullptr); }
    ~AccessibleNames() override { CoUninitialize(); }

    void ExpectNames(HWND dialog, std::initializer_list<NamedControl> expected) {
        for (const NamedControl& control : expected) {
            SCOPED_TRACE(Narrow(control.name));
            HWND item = GetDlgItem(dialog, control.id);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(AccessibleName(item), control.name);
        }
    }
};

TEST_F(AccessibleNames, MainWindowControlsAreAnnouncedByWhatTheyAreFor) {
    Dialog dialog(kMainWindowTemplate);
    dialog.Create(nullptr);
    ExpectNames(dialog.m_hWnd, {
                                   {IDC_CONNECT, L"Connect"},
                                   {IDC_ADDRESS, L"Address:"},
                                   {IDC_BATTERY, L"Battery capacity:"},
                                   {IDC_FW_VERSION, L"Firmware version:"},
                                   {IDC_CHANGE_ADDRESS, L"Change address"},
                                   {IDC_CHANGE_BATTERY, L"Change battery capacity"},
                                   {IDC_CHANGE_FIRMWARE, L"Change firmware"},
                                   {IDC_BOOT_VERSION, L"Bootloader version:"},
                                   {IDC_UPDATER_VERSION, L"Updater version:"},
                                   {IDC_LOG, L"Activity log"},
                               });
}

TEST_F(AccessibleNames, AControlWithoutANameFromTheTemplateFollowsItsCaption) {
    Dialog dialog(kMainWindowTemplate);
    dialog.Create(nullptr);
    SetDlgItemTextW(dialog.m_hWnd, IDC_CONNECT, L"Disconnect");
    EXPECT_EQ(AccessibleName(dialog.GetDlgItem(IDC_CONNECT)), L"Disconnect");
}

// The input box's field is named by the prompt it is given, not by the template's
// placeholder, and by the prompt as it stands when the screen reader asks.
TEST_F(AccessibleNames, InputBoxFieldIsAnnouncedByItsPrompt) {
    CInputBox box("Enter value", "Address (5 characters):", "ABCDE");
    box.Create(nullptr);
    ExpectNames(box.m_hWnd, {
                                {IDC_VALUE, L"Address (5 characters):"},
                                {IDOK, L"OK"},
                                {IDCANCEL, L"Cancel"},
                            });
    SetDlgItemTextW(box.m_hWnd, IDC_PROMPT, L"Capacity (10 - 2550) [mAh]:");
    EXPECT_EQ(AccessibleName(box.GetDlgItem(IDC_VALUE)), L"Capacity (10 - 2550) [mAh]:");
}

// A label shows an ampersand as the underline of the letter after it: the name is the
// text as shown.
TEST(ShownLabelText, DropsTheAmpersandsThatOnlyUnderline) {
    const struct {
        const wchar_t* text;
        const wchar_t* shown;
    } cases[] = {
        {L"Capacity (10 - 2550) [mAh]:", L"Capacity (10 - 2550) [mAh]:"},
        {L"&Address:", L"Address:"},
        {L"Read && write:", L"Read & write:"},
        {L"&&&Value", L"&Value"},
        {L"Value&", L"Value"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownLabelText(c.text), c.shown) << Narrow(c.text);
}

} // namespace
