// SPDX-License-Identifier: MIT
// Labels that keep their whole text whatever the font.
#pragma once

// A control's extent across its dialog, in pixels: from its left edge to its right
// edge, which is the first pixel outside it.
struct HorizontalExtent {
    int left;
    int right;
    friend bool operator==(const HorizontalExtent&, const HorizontalExtent&) = default;
};

// The templates were laid out for a narrower font than most systems give their
// dialogs: a static text whose text is wider than its box grows away from the edge its
// text is aligned to (both ways when centred, the odd pixel to the right), so that no
// label is clipped or wraps out of sight and aligned edges stay lined up. `style` is
// the label's ControlStyle flags, `textWidth` the width of its text in its font.
HorizontalExtent FitLabel(unsigned style, HorizontalExtent box, int textWidth);
