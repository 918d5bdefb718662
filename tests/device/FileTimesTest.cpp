// SPDX-License-Identifier: MIT
// The modification time CFile reports, for any date a file system can carry: an image
// copied from a card with a broken clock may well be dated centuries ahead.
#include "TempDir.h"
#include "device/CFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>

namespace {

struct FileTimeCase {
    const char* name;
    timespec mtime;
};

void PrintTo(const FileTimeCase& c, std::ostream* os) {
    *os << c.name;
}

class FileTimes : public testing::TestWithParam<FileTimeCase> {
protected:
    TempDir m_dir;
};

TEST_P(FileTimes, StatusGivesTheSecondsAndNanosecondsTheFileCarries) {
    const std::string path = (m_dir / "image.bin").string();
    std::ofstream(path, std::ios::binary) << "x";
    const timespec times[2] = {GetParam().mtime, GetParam().mtime};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << std::strerror(errno);

    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    const CFileStatus status = file.GetStatus();
    EXPECT_EQ(status.m_mtime.seconds, GetParam().mtime.tv_sec);
    EXPECT_EQ(status.m_mtime.nanoseconds, GetParam().mtime.tv_nsec);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, FileTimes,
    testing::Values(FileTimeCase{"TheEpoch", {0, 0}}, FileTimeCase{"Year1950", {-618'105'600, 500}},
                    FileTimeCase{"Year2026", {1'796'000'000, 999'999'999}},
                    // Past 2262, where nanoseconds since the epoch no longer fit 64 bits.
                    FileTimeCase{"Year2300", {10'413'792'000, 123'456'789}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
