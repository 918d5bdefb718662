// SPDX-License-Identifier: MIT
// Mounting a volume that is plugged in but that nobody mounted (no automounter, a
// text console, automounting turned off), the way the desktop's file manager would
// for the user at the screen.
#pragma once

#include <string>

// Mounts a FAT volume with exactly this label that is plugged in and not mounted. True
// when such a volume is mounted now: by this call, or by somebody else in the
// meantime (the desktop's automounter, racing us). The caller then looks for it among
// the mounted volumes like for any other, so that what got mounted passes the same
// checks. False when there is no such volume, when the platform has no service that
// mounts for the user, or when it refuses: the caller goes on as if nothing had been
// plugged in. Never asks the user for a password.
//
// The keyboard's volume is FAT: a stick with the keyboard's label and some other
// filesystem is not mounted, so that a crafted volume cannot get the kernel to mount a
// filesystem of the attacker's choice.
bool MountUnmountedVolume(const std::string& label);
