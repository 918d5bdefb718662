// SPDX-License-Identifier: MIT
// Serves the simulator's files through FUSE, with direct I/O so that every read and
// write of the served file reaches the image at once, inside the caller's system call.
#pragma once

#include "DiskImage.h"

#include <string>

inline constexpr char kImageFileName[] = "disk.img";
// The file-level mode serves the keyboard's mailbox file itself, and the volume label
// the way Wine reads one for a drive that is a directory: from this file in its root.
inline constexpr char kMailboxFileName[] = "VARARIVE.SYS";
inline constexpr char kWineLabelFileName[] = ".windows-label";

// Each runs in the foreground, single-threaded, until the mount point is unmounted or
// the process gets SIGTERM/SIGINT, and returns the process exit code.

// The disk image as the single file kImageFileName, for a loop device over it.
int ServeImage(DiskImage& image, const std::string& mountPoint);

// mailbox as kMailboxFileName, for programs whose transfers pass through the page cache
// (Wine's FILE_FLAG_NO_BUFFERING is no O_DIRECT), beside a read-only kWineLabelFileName
// that holds label.
int ServeMailboxFile(DiskImage& mailbox, const std::string& label, const std::string& mountPoint);
