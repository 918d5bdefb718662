// SPDX-License-Identifier: MIT
#include "cli/InputCheck.h"

#include "core/Changes.h"
#include "core/FirmwareUpdate.h"
#include "device/CFile.h"

namespace {

// The image is read and checked whole, as the update will read it again.
std::optional<std::string> RefuseImage(const std::string& path) {
    CFile file;
    CFileException error(CFileException::none, 0, path);
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error))
        return error.Description();
    // Either the image is there or the refusal says why not. The image itself is dropped on
    // return; only the verdict counts here.
    ImageLoad load = ReadFirmwareImage(file);
    if (!load.image)
        return std::move(load.refusal);
    return std::nullopt;
}

} // namespace

// Only judges the argument: the converted address or capacity is thrown away and the invocation
// keeps the text as typed. A nullopt from a conversion means the text is no valid entry.
std::optional<std::string> RefuseInput(const Invocation& invocation) {
    switch (invocation.command) {
    case Command::setAddress:
        if (!AddressFromEntry(invocation.argument))
            return kAddressLengthRefusal;
        return std::nullopt;
    case Command::setCapacity:
        if (!CapacityUnitsFromEntry(invocation.argument))
            return kCapacityRangeRefusal;
        return std::nullopt;
    case Command::flash:
        return RefuseImage(invocation.argument);
    // These commands take no argument, so there is nothing to refuse.
    case Command::list:
    case Command::info:
    case Command::doctor:
        return std::nullopt;
    }
    return std::nullopt;
}
