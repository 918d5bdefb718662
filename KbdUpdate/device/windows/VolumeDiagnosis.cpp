// SPDX-License-Identifier: MIT
// Windows: the drive letters with their types and labels, as the volume list walks
// them, the drives it skips and why, and the file's attributes. Windows does not name
// the program that holds a file: the sharing violation is what it reports.
#include "device/VolumeDiagnosis.h"

#include "device/DriveDiscovery.h"
#include "device/NearMissLabel.h"
#include "device/OsErrorText.h"
#include "device/windows/Drives.h"
#include "device/windows/WideText.h"

#include <windows.h>

namespace {

std::string DriveTypeName(UINT type) {
    switch (type) {
    case DRIVE_REMOVABLE:
        return "removable";
    case DRIVE_FIXED:
        return "fixed";
    case DRIVE_REMOTE:
        return "network";
    case DRIVE_CDROM:
        return "optical";
    case DRIVE_RAMDISK:
        return "RAM disk";
    default:
        return "of unknown type";
    }
}

// The separator is added only once the text holds something, so "Y:\" and "Z:\" give "Y:\, Z:\".
// An empty list gives an empty string, which both callers rule out beforehand.
std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

// Names four attribute bits in a fixed order: 0x21 gives "read-only, archive". Other bits are
// passed over, so "none" means none of these four, not that the value is zero.
std::string AttributeNames(DWORD attributes) {
    std::vector<std::string> names;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        names.emplace_back("read-only");
    if (attributes & FILE_ATTRIBUTE_HIDDEN)
        names.emplace_back("hidden");
    if (attributes & FILE_ATTRIBUTE_SYSTEM)
        names.emplace_back("system");
    if (attributes & FILE_ATTRIBUTE_ARCHIVE)
        names.emplace_back("archive");
    return names.empty() ? "none" : Joined(names);
}

} // namespace

// Sorts its findings into lists while walking the letters, then joins them: label results first,
// then one line for the network drives, then subst drives and near misses in letter order.
std::vector<DiagnosisCheck> DiagnoseVolumes() {
    // Has to outlive the loop, since the volume query on an empty drive could otherwise bring up
    // the system's box.
    const QuietDriveErrors quiet;
    std::vector<DiagnosisCheck> labelled;
    std::vector<DiagnosisCheck> others;
    std::vector<std::string> network;
    int looked = 0;
    const DWORD drives = GetLogicalDrives();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // Bit 0 stands for A, so E tests bit 4 (0x10). If GetLogicalDrives fails it returns 0,
        // every letter is skipped, and the result reports 0 drive letters looked at.
        if (!(drives & (DWORD{1} << (letter - 'A'))))
            continue;
        // Counted before any drive is skipped, so the number includes network, subst and unready
        // drives.
        ++looked;
        const std::string root = std::string(1, letter) + ":\\";
        const UINT type = GetDriveTypeW(WideFromUtf8(root).c_str());
        // The volume list does not even ask a network drive for its label.
        if (type == DRIVE_REMOTE) {
            network.push_back(root);
            continue;
        }
        // Read ahead of the subst test so that the subst line can quote the label. The result may
        // be empty there; a subst drive is still reported, just without a label, which is why the
        // test for an unready drive comes after it.
        const std::optional<VolumeInformation> volume = ReadVolumeInformation(root);
        if (const std::optional<std::string> folder = SubstFolder(letter)) {
            others.push_back({"subst drive", true,
                              root + " stands for the folder " + *folder +
                                  (volume ? " (labelled \"" + volume->label + "\")" : "") +
                                  ": skipped, only a volume's own root counts",
                              std::nullopt});
            continue;
        }
        // A drive that is not ready, as the volume list passes it over.
        if (!volume)
            continue;
        const std::string described =
            root + " (" + DriveTypeName(type) + ", " + volume->fileSystem + ")";
        // An exact match is tried first, and only other labels go to NearMissOf. Two drives with
        // the right label give two entries.
        if (volume->label == kKeyboardVolumeLabel)
            labelled.push_back(
                {"label", true,
                 described + " carries the label " + std::string(kKeyboardVolumeLabel),
                 std::nullopt});
        else if (const std::optional<std::string> nearMiss = NearMissOf(volume->label))
            others.push_back({"near-miss label", false,
                              described + " is labelled \"" + volume->label +
                                  "\": the keyboard's label " + *nearMiss,
                              "Connect takes only a volume labelled exactly " +
                                  std::string(kKeyboardVolumeLabel) +
                                  ". If this is the keyboard, please report it with this "
                                  "output; meanwhile --drive " +
                                  root + " talks to it."});
    }
    // Must run before the network line joins the same list: with that line already in it, the list
    // would not be empty and the missing label would go unreported.
    if (labelled.empty())
        labelled.push_back({"label", false,
                            "no drive carries the label " + std::string(kKeyboardVolumeLabel) +
                                " (" + std::to_string(looked) + " drive letters looked at)",
                            "Switch the keyboard to update mode and plug it in by USB cable."});
    if (!network.empty())
        labelled.push_back({"network drives", true,
                            Joined(network) + ": skipped, a network drive is never the keyboard",
                            std::nullopt});
    labelled.insert(labelled.end(), others.begin(), others.end());
    return labelled;
}

// Looks the file up by path without opening it itself. When the lookup fails, only the problem is
// set, and size and attributes keep their initial values.
MailboxFileFacts LookAtMailboxFile(const std::string& path) {
    MailboxFileFacts facts;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data)) {
        facts.problem = OsErrorText(static_cast<int>(GetLastError()));
        return facts;
    }
    // The link test comes first because a link to a folder carries both bits and should be
    // reported as a link. Either finding still lets the size and attributes be filled in below.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        facts.problem = "a link, which the mailbox never is";
    else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        facts.problem = "a folder, not a file";
    // The high half is widened to 64 bits before the shift; shifting a 32-bit value by 32 is
    // undefined. High 1 and low 0 give 4294967296 bytes.
    facts.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    facts.ownerAndMode = "attributes " + AttributeNames(data.dwFileAttributes);
    return facts;
}

std::vector<std::string> LockHolders(const std::string&) {
    return {};
}

// A fixed notice, not a measurement: nothing is queried and the flag is true every time.
DiagnosisCheck DiagnoseFlashHold() {
    return {"sleep and shutdown", true,
            "during a flash Windows holds off idle sleep; closing the lid or Start > Sleep "
            "still put the computer to sleep",
            std::nullopt};
}
