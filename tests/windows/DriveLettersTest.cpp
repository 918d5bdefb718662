// SPDX-License-Identifier: MIT
// The drive letters as kesta-keyboard sees them, with the drives that with-drives maps
// into the Wine prefix before this program runs (keep the two in step):
//   K: a volume labelled "Daten-Ü"
//   M: a volume labelled VUZODEVODOZ holding VARARIVE.SYS
//   Q: a volume labelled VUZODEVODOZ holding VARARIVE.SYS
//   R: the same as a network drive
//   S: a volume labelled "vuzodevodoz"
// and, during the SubstDrive tests, T: made with `subst` for Q:'s root,
// and the prefix's own C: and Z:. A drive that is not ready cannot be made here: Wine
// reports a drive whose directory is gone as ready, with an empty label.
#include "device/DriveDiscovery.h"
#include "device/Mailbox.h"
#include "device/VolumeDiagnosis.h"
#include "device/VolumeEnumeration.h"
#include "device/windows/Drives.h"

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

// What doctor says of the drives: the keyboard's, the network drive skipped, the
// near-miss label.
TEST(DriveLetters, DoctorNamesEachDriveThatMatters) {
    std::vector<std::pair<std::string, std::string>> seen;
    for (const DiagnosisCheck& check : DiagnoseVolumes()) {
        EXPECT_EQ(check.hint.has_value(), !check.ok) << check.found;
        seen.emplace_back(check.check, check.found);
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].first, "label");
    EXPECT_TRUE(seen[0].second.starts_with("M:\\ (fixed, ")) << seen[0].second;
    EXPECT_TRUE(seen[0].second.ends_with(") carries the label VUZODEVODOZ")) << seen[0].second;
    EXPECT_EQ(seen[1].first, "label");
    EXPECT_TRUE(seen[1].second.starts_with("Q:\\ (fixed, ")) << seen[1].second;
    using Check = std::pair<std::string, std::string>;
    EXPECT_EQ(seen[2],
              Check("network drives", "R:\\: skipped, a network drive is never the keyboard"));
    EXPECT_EQ(seen[3].first, "near-miss label");
    EXPECT_TRUE(seen[3].second.starts_with("S:\\ (fixed, ")) << seen[3].second;
    EXPECT_TRUE(seen[3].second.ends_with(
        " is labelled \"vuzodevodoz\": the keyboard's label in another case"))
        << seen[3].second;
}

// T: made with `subst` for the keyboard drive's root, while a test runs: it reports the
// volume's label and serial on Windows, but its root is a folder.
class SubstDrive : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(DefineDosDeviceW(0, L"T:", L"Q:\\")); }
    void TearDown() override { DefineDosDeviceW(DDD_REMOVE_DEFINITION, L"T:", nullptr); }
};

TEST_F(SubstDrive, IsToldApartFromADriveOfItsOwn) {
    EXPECT_EQ(SubstFolder('T'), "Q:\\");
    EXPECT_EQ(SubstFolder('Q'), std::nullopt);
    EXPECT_EQ(SubstFolder('C'), std::nullopt);
}

TEST_F(SubstDrive, IsNotListedAndTheKeyboardStaysItsOwnDrive) {
    const std::vector<MountedVolume> volumes = EnumerateMountedVolumes();
    EXPECT_EQ(std::ranges::find(volumes, "T:\\", &MountedVolume::rootPath), volumes.end());
    EXPECT_EQ(FindKeyboardDrive(), "Q:\\");
}

TEST_F(SubstDrive, DoctorSaysItIsSkipped) {
    const std::vector<DiagnosisCheck> checks = DiagnoseVolumes();
    const auto subst = std::ranges::find(checks, "subst drive", &DiagnosisCheck::check);
    ASSERT_NE(subst, checks.end());
    EXPECT_TRUE(subst->found.starts_with("T:\\ stands for the folder Q:\\")) << subst->found;
    EXPECT_TRUE(subst->found.ends_with(": skipped, only a volume's own root counts"))
        << subst->found;
}

} // namespace
