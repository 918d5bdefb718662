// SPDX-License-Identifier: MIT
// The firmware update: the chosen image opened, checked and read whole, then the
// flash erased and the image written page by page, the first two pages last.
#pragma once

#include "protocol/FlashImage.h"

#include <optional>
#include <string>
#include <vector>

class CFile;
struct CFileStatus;
class OperationReport;

// The image as read from its file, or the line that refuses it.
struct ImageLoad {
    std::optional<FlashImage> image;
    std::string refusal;
};

// The file's bytes from its start, as many as `before` says it has. Nothing when the
// OS reports an error, the file ends early, or its size or modification time is no
// longer what `before` says (a file still being written).
std::optional<std::vector<std::uint8_t>> ReadImageBytes(CFile& file, const CFileStatus& before);

// Reads the whole open image and checks it: the size the page fields can carry,
// every byte read, and the file unchanged meanwhile (size and modification time).
ImageLoad ReadFirmwareImage(CFile& file);

// The button's steps after the file dialog: opens the file by its path ("ERROR! File
// open failed (path)!" when it cannot be), reads it and writes it.
void UpdateFirmwareFromFile(const std::string& path, OperationReport& report);

// Writes an image read before: write-enable, erase, the pages. A refused image is
// logged instead, and nothing is erased. On every path the fields are cleared and
// read again at the end.
void WriteFirmware(const ImageLoad& load, OperationReport& report);
