// SPDX-License-Identifier: MIT
#include "win32/StaticTextFit.h"

#include <string>

namespace {

// The width of the control's text in its own font, in pixels.
int TextWidth(HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(control, text.data(), length + 1);
    HDC dc = GetDC(control);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), length, &size);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return size.cx;
}

// The control's rectangle in its dialog's client coordinates.
RECT BoxOf(HWND control, HWND dialog) {
    RECT box;
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
    return box;
}

} // namespace

void FitStaticTexts(HWND dialog, const DialogTemplate& dialogTemplate) {
    HWND control = GetWindow(dialog, GW_CHILD);
    for (const ControlTemplate& source : dialogTemplate.controls) {
        if (!control)
            return;
        if (source.kind == ControlKind::StaticText && GetWindowTextLengthW(control) > 0) {
            RECT box = BoxOf(control, dialog);
            const int missing = TextWidth(control) - (box.right - box.left);
            if (missing > 0) {
                if (source.style & Centred) {
                    box.left -= missing / 2;
                    box.right += missing - missing / 2;
                } else if (source.style & RightAligned) {
                    box.left -= missing;
                } else {
                    box.right += missing;
                }
                MoveWindow(control, box.left, box.top, box.right - box.left, box.bottom - box.top,
                           FALSE);
            }
        }
        control = GetWindow(control, GW_HWNDNEXT);
    }
}
