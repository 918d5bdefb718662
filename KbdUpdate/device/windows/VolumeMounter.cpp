// SPDX-License-Identifier: MIT
// Windows: there is nothing to mount. A plugged-in volume gets its drive letter from
// the system by itself, and the drive enumeration sees it as soon as it has one.
#include "device/VolumeMounter.h"

bool MountUnmountedVolume(const std::string&) {
    return false;
}
