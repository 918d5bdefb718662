// SPDX-License-Identifier: MIT
// The Windows API for the window's sources. res/resource.h comes first: it defines IDOK
// and IDCANCEL as constants, which <windows.h> would otherwise have turned into macros
// before it. Include this instead of <windows.h>.
#pragma once

#include "res/resource.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
