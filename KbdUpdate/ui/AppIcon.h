// SPDX-License-Identifier: MIT
// The application icon IDR_MAINFRAME: window icon of every window and the About
// box's picture.
#pragma once

#include <QIcon>

// Every size the program ships (16, 24, 32, 48 and 256 pixels square).
QIcon AppIcon();
