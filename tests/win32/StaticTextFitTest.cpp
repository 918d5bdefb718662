// SPDX-License-Identifier: MIT
// Every label shows its whole text on one line in the font the system gives the
// dialogs, and stays inside its window; right-aligned labels keep their right edges.
// Wine's stand-in for the dialogs' font is wider than the one the templates were laid
// out for, which is what makes labels wrap out of sight without the fitting.
#include "win32/ChildWindow.h"
#include "win32/Dialog.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The height the static control's text takes when wrapped at the control's width, as
// the control draws it.
int WrappedHeight(HWND label, const std::wstring& text) {
    RECT client;
    GetClientRect(label, &client);
    HDC dc = GetDC(label);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT wrapped = client;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &wrapped,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(label, dc);
    // Anything taller than one line has wrapped.
    return wrapped.bottom - wrapped.top > metrics.tmHeight ? wrapped.bottom - wrapped.top : 0;
}

class StaticTextFit : public testing::TestWithParam<const DialogTemplate*> {};

TEST_P(StaticTextFit, EveryLabelShowsItsTextOnOneLineInsideTheWindow) {
    Dialog dialog(*GetParam());
    dialog.Create(nullptr);
    RECT client;
    GetClientRect(dialog.m_hWnd, &client);

    std::size_t index = 0;
    int labels = 0;
    for (HWND child = GetWindow(dialog.m_hWnd, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT), ++index) {
        const ControlTemplate& source = GetParam()->controls[index];
        if (source.kind != ControlKind::StaticText)
            continue;
        const std::wstring text = WindowText(child);
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        ++labels;
        EXPECT_EQ(WrappedHeight(child, text), 0) << "the text wraps";
        const RECT box = RectInParent(child);
        EXPECT_GE(box.left, client.left);
        EXPECT_LE(box.right, client.right);
        if (source.style & RightAligned) {
            // Where the template puts the right edge: position and width each in
            // pixels, as the system places controls.
            RECT pixels{source.x, 0, source.width, 0};
            MapDialogRect(dialog.m_hWnd, &pixels);
            EXPECT_EQ(box.right, pixels.left + pixels.right);
        }
    }
    EXPECT_GT(labels, 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, StaticTextFit,
                         testing::Values(&kMainWindowTemplate, &kAboutBoxTemplate),
                         [](const auto& info) { return std::string(info.param->idName); });

} // namespace
