// SPDX-License-Identifier: MIT
// Mounting a volume that is plugged in but that nobody mounted (no automounter, a
// text console, automounting turned off), the way the desktop's file manager would
// for the user at the screen.
#pragma once

#include <string>

// Mounts a volume with exactly this label that is plugged in and not mounted, and
// returns its root path (mount point and '/'). "" when there is no such volume, when
// the platform has no service that mounts for the user, or when it refuses: the
// caller goes on as if nothing had been plugged in. Never asks the user for a
// password.
std::string MountUnmountedVolume(const std::string& label);
