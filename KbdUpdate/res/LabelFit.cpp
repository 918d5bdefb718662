// SPDX-License-Identifier: MIT
#include "res/LabelFit.h"

#include "res/DialogTemplate.h"

// Widens a label's box just enough for its text, and returns it unchanged when the text already
// fits.
HorizontalExtent FitLabel(unsigned style, HorizontalExtent box, int textWidth) {
    const int missing = textWidth - (box.right - box.left);
    if (missing <= 0)
        return box;
    // With 5 pixels missing, 2 go left and 3 go right.
    if (style & Centred)
        return {box.left - missing / 2, box.right + missing - missing / 2};
    if (style & RightAligned)
        return {box.left - missing, box.right};
    return {box.left, box.right + missing};
}
