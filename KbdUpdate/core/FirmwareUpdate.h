// SPDX-License-Identifier: MIT
// The firmware update: the chosen image opened, checked and read whole, then the
// flash erased and the image written page by page, the first two pages last.
#pragma once

#include "core/DeviceInfo.h"
#include "protocol/FlashImage.h"

#include <cstdint>
#include <functional>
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

// What became of a firmware update, for the caller's decisions; the report has told
// the user.
struct FirmwareOutcome {
    enum Result {
        done,            // every page was written
        writeModeFailed, // a CMD_WRITE_ENABLE, before the file dialog or before the erase
        cancelled,       // no image was chosen
        fileOpenFailed,  // the chosen file could not be opened
        imageRefused,    // its size does not fit, or it could not be read whole
        eraseFailed,     // CMD_ERASE_FLASH could not be written
        pageFailed,      // a page could not be written: failedPage
    } result;
    std::string message; // the line or box that told the user; empty when done or cancelled
    std::optional<std::uint16_t> failedPage;
    // The refresh that closes the writing step, once it was reached.
    std::optional<DeviceInfoRead> refresh;

    // The erase went out and not every page followed: the keyboard has no working
    // firmware until the image is written again.
    bool LeftErased() const { return result == eraseFailed || result == pageFailed; }
};

// The path of the image the user chose, or nothing when the choice was cancelled.
using ChooseImage = std::function<std::optional<std::string>()>;

// The firmware Change button, whole: write mode, then the image is asked for, then
// opened, read and written. Every front end runs the update through it.
FirmwareOutcome ChangeFirmware(const ChooseImage& chooseImage, OperationReport& report);

// The steps after the choice: opens the file by its path ("ERROR! File open failed
// (path)!" when it cannot be), reads it and writes it.
FirmwareOutcome UpdateFirmwareFromFile(const std::string& path, OperationReport& report);

// Writes an image read before: write-enable, erase, the pages. A refused image is
// logged instead, and nothing is erased. On every path the fields are cleared and
// read again at the end.
FirmwareOutcome WriteFirmware(const ImageLoad& load, OperationReport& report);
