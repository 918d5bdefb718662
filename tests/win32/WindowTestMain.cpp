// SPDX-License-Identifier: MIT
// The main() of the window's tests: the common controls registered and COM joined as the
// program's start-up does (the progress bar and the taskbar button need them), then
// GoogleTest.
#include "win32/Win32.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <objbase.h>

int main(int argc, char** argv) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
