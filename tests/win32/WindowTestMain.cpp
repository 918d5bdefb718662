// SPDX-License-Identifier: MIT
// The main() of the window's tests: the common controls registered as the program's
// start-up registers them (the progress bar among them), then GoogleTest.
#include "win32/Win32.h"

#include <commctrl.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
