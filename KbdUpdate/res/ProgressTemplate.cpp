// SPDX-License-Identifier: MIT
// IDD_PROGRESS: the flash-writing progress window, one bar and nothing to press.
#include "res/DialogTemplate.h"
#include "res/resource.h"

namespace {

constexpr ControlTemplate kControls[] = {
    {IDC_PROGRESS, "IDC_PROGRESS", ControlKind::ProgressBar, "", 7, 7, 183, 13, Border | Smooth},
};

} // namespace

// No system menu, hence no close box: the firmware update closes it.
const DialogTemplate kProgressTemplate = {
    IDD_PROGRESS, "IDD_PROGRESS", "Writing flash memory", 197, 27, DialogStyleNone, kControls};
