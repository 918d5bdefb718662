// SPDX-License-Identifier: MIT
// The main window's buttons and the handler each one runs, for both windows: each
// toolkit delivers the clicks its own way, and this table says where they go.
#pragma once

#include "res/resource.h"

#include <utility>

// Window: the main window's class, with a handler member for each button.
template <class Window>
inline constexpr std::pair<int, void (Window::*)()> kButtonHandlers[] = {
    {IDC_CONNECT, &Window::OnBnClickedConnect},
    {IDC_CHANGE_ADDRESS, &Window::OnBnClickedChangeAddress},
    {IDC_CHANGE_BATTERY, &Window::OnBnClickedChangeBattery},
    {IDC_CHANGE_FIRMWARE, &Window::OnBnClickedChangeFirmware},
};
