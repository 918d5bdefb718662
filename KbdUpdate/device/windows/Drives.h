// SPDX-License-Identifier: MIT
// Windows: what a drive letter stands for, shared by the volume list and the diagnosis.
#pragma once

#include <optional>
#include <string>
#include <windows.h>

// SEM_FAILCRITICALERRORS: a drive that is not ready fails the call instead of showing
// the "There is no disk in the drive" box. Put back as it was when the object goes.
class QuietDriveErrors {
public:
    QuietDriveErrors()
        : m_previous(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
    ~QuietDriveErrors() { SetErrorMode(m_previous); }
    QuietDriveErrors(const QuietDriveErrors&) = delete;
    QuietDriveErrors& operator=(const QuietDriveErrors&) = delete;

private:
    UINT m_previous;
};

struct VolumeInformation {
    std::string label;
    DWORD serial = 0;
    std::string fileSystem; // e.g. "FAT32"
};

// On Windows a volume is named by its root: "E:\" or "\\?\Volume{...}\". Nothing
// when the volume cannot be asked, as a drive without a medium cannot.
std::optional<VolumeInformation> ReadVolumeInformation(const std::string& rootPath);

// The folder a drive letter made with `subst` stands for ("C:\keyboard"), or nullopt
// for a drive of its own. QueryDosDeviceW names a volume's device for a drive
// ("\Device\HarddiskVolume3") and a path in the "\??\" namespace for a subst drive:
// such a drive shows the label and serial of the volume the folder lies on, as a bind
// mount does on Linux, but its root is that folder.
std::optional<std::string> SubstFolder(char letter);
