// SPDX-License-Identifier: MIT
#include "win32/StaticTextFit.h"

#include "res/LabelFit.h"
#include "win32/ChildWindow.h"

namespace {

// The width of the control's text in its own font, in pixels.
int TextWidth(HWND control) {
    const std::wstring text = WindowText(control);
    HDC dc = GetDC(control);
    // A fresh DC measures in the system font, so the control's font is selected first. When
    // WM_GETFONT gives null, the control uses the system font and the DC keeps it.
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return size.cx;
}

} // namespace

// Pairs controls with template entries by position, so the walk stops when the children run out.
void FitStaticTexts(HWND dialog, const DialogTemplate& dialogTemplate) {
    HWND control = GetWindow(dialog, GW_CHILD);
    for (const ControlTemplate& source : dialogTemplate.controls) {
        if (!control)
            return;
        if (source.kind == ControlKind::StaticText) {
            const RECT box = RectInParent(control);
            const HorizontalExtent fitted =
                FitLabel(source.style, {box.left, box.right}, TextWidth(control));
            // Only the left and right edges can change; a label that already fits is not moved.
            if (fitted != HorizontalExtent{box.left, box.right})
                MoveWindow(control, fitted.left, box.top, fitted.right - fitted.left,
                           box.bottom - box.top, FALSE);
        }
        // Steps past every control, static or not, or the pairing would slip.
        control = GetWindow(control, GW_HWNDNEXT);
    }
}
