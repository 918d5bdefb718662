// Serves one DiskImage through FUSE as the single file kImageFileName, with direct
// I/O so that every read and write of the file reaches the image at once.
#pragma once

#include "DiskImage.h"

#include <string>

inline constexpr char kImageFileName[] = "disk.img";

// Runs in the foreground, single-threaded, until the mount point is unmounted or the
// process gets SIGTERM/SIGINT. Returns the process exit code.
int ServeImage(DiskImage& image, const std::string& mountPoint);
