// SPDX-License-Identifier: MIT
// The drive letters as kesta-keyboard sees them, with the drives that with-drives maps
// into the Wine prefix before this program runs (keep the two in step):
//   K: a volume labelled "Daten-Ü"
//   M: a volume labelled VUZODEVODOZ holding VARARIVE.SYS
//   Q: a volume labelled VUZODEVODOZ holding VARARIVE.SYS
//   R: the same as a network drive
//   S: a volume labelled "vuzodevodoz"
// and the prefix's own C: and Z:. A drive that is not ready cannot be made here: Wine
// reports a drive whose directory is gone as ready, with an empty label.
#include "device/DriveDiscovery.h"
#include "device/Mailbox.h"
#include "device/VolumeEnumeration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

std::vector<MountedVolume> MappedDrives() {
    std::vector<MountedVolume> mapped = EnumerateMountedVolumes();
    std::erase_if(mapped, [](const MountedVolume& volume) {
        return std::string_view("KMQRS").find(volume.rootPath.front()) == std::string_view::npos;
    });
    return mapped;
}

// A network drive is never the keyboard, whatever its label: R: is not listed at all.
TEST(DriveLetters, ComeInAlphabeticalOrderWithTheirLabelsInUtf8WithoutNetworkDrives) {
    const std::vector<MountedVolume> drives = MappedDrives();
    std::vector<std::pair<std::string, std::string>> seen;
    for (const MountedVolume& drive : drives) {
        ASSERT_TRUE(drive.label.has_value()) << drive.rootPath;
        seen.emplace_back(drive.rootPath, *drive.label);
    }
    const std::vector<std::pair<std::string, std::string>> expected{{"K:\\", "Daten-\xc3\x9c"},
                                                                    {"M:\\", "VUZODEVODOZ"},
                                                                    {"Q:\\", "VUZODEVODOZ"},
                                                                    {"S:\\", "vuzodevodoz"}};
    EXPECT_EQ(seen, expected);
}

TEST(DriveLetters, TheSystemDrivesAreThereAndInOrder) {
    const std::vector<MountedVolume> volumes = EnumerateMountedVolumes();
    ASSERT_GE(volumes.size(), 2u);
    EXPECT_EQ(volumes.front().rootPath, "C:\\");
    EXPECT_EQ(volumes.back().rootPath, "Z:\\");
    EXPECT_TRUE(std::ranges::is_sorted(volumes, {}, &MountedVolume::rootPath));
}

TEST(DriveLetters, TheLastKeyboardDriveIsTheOneFound) {
    EXPECT_EQ(FindKeyboardDrive(), "Q:\\");
}

// The drive as the enumeration lists it, with the serial of the volume seen there.
MountedVolume Drive(const std::string& rootPath) {
    const std::vector<MountedVolume> volumes = EnumerateMountedVolumes();
    const auto drive = std::ranges::find(volumes, rootPath, &MountedVolume::rootPath);
    if (drive == volumes.end())
        throw std::runtime_error(rootPath + " is not listed");
    return *drive;
}

TEST(DriveLetters, TheMailboxOpensOnTheKeyboardsDrive) {
    const std::optional<MountedVolume> keyboard = FindKeyboardVolume();
    ASSERT_TRUE(keyboard);
    ASSERT_TRUE(keyboard->fileSystem);
    CFileException error(CFileException::none, 0, {});
    ASSERT_TRUE(OpenMailbox(*keyboard, &error)) << error.Description();
    EXPECT_EQ(g_mailboxFile.GetFilePath(), "Q:\\VARARIVE.SYS");
    g_mailboxFile.Close();
}

TEST(DriveLetters, ADriveWithoutAMailboxIsNoKeyboard) {
    CFileException error(CFileException::none, 0, {});
    EXPECT_FALSE(OpenMailbox(Drive("K:\\"), &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(g_mailboxFile.IsOpen());
}

} // namespace
