// SPDX-License-Identifier: MIT
#include "win32/ChildWindow.h"

// Asks the system for a window's text and for its rectangle, converted from screen coordinates.
std::wstring WindowText(HWND window) {
    // The extra character holds the terminating null, which the resize cuts off.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

RECT RectInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}
