// SPDX-License-Identifier: MIT
// The image as it is checked, read and cut into pages before anything is erased.
#include "protocol/FlashImage.h"
#include "ImageFiles.h"
#include "core/FirmwareUpdate.h"
#include "device/CFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <numeric>

namespace {

// Checks an image's way from file to pages: the file is read whole into bytes, its length is
// judged, and the bytes are cut into 256-byte pages with a sending order. The size tests pass
// plain lengths to free functions, and the page tests build a FlashImage from bytes in memory. The
// reading tests share a fixture and hand ReadImageBytes an open file with a status taken earlier.
// This helper lists the page sent at each index, so that the order tests have one value to
// compare.
std::vector<std::uint16_t> PagesInSendingOrder(const FlashImage& image) {
    std::vector<std::uint16_t> pages;
    for (std::uint32_t index = 0; index < image.PageCount(); ++index)
        pages.push_back(image.PageSentAt(index));
    return pages;
}

} // namespace

TEST(PageCountTest, CountsAFinalPartialPageAsAWholeOne) {
    // One byte past 256 opens a second page, while 768 fills exactly 3. The last two rows straddle
    // the 16-bit limit: 65535 * 256 = 16776960, and one more byte gives 65536, a count that 16
    // bits cannot hold.
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> cases = {
        {0, 0},    {1, 1},    {256, 1},  {257, 2},          {768, 3},
        {1000, 4}, {1024, 4}, {1025, 5}, {16776960, 65535}, {16776961, 65536},
    };
    for (const auto& [length, pages] : cases)
        EXPECT_EQ(PageCount(length), pages) << length << " bytes";
}

TEST(ImageSizeErrorTest, RefusesImagesThatEndInsideTheFirstTwoPages) {
    for (const std::uint64_t length : {0, 1, 256, 511})
        EXPECT_EQ(ImageSizeError(length), "ERROR! Firmware image too small (" +
                                              std::to_string(length) +
                                              " bytes, more than 512 bytes needed)!");
    // Two full pages are still refused, as the limit itself is excluded.
    EXPECT_EQ(ImageSizeError(512),
              "ERROR! Firmware image too small (512 bytes, more than 512 bytes needed)!");
}

TEST(ImageSizeErrorTest, RefusesImagesBeyondTheSixteenBitPageFields) {
    EXPECT_EQ(ImageSizeError(16776961), "ERROR! Firmware image too large (16776961 bytes, at "
                                        "most 16776960 bytes = 65535 pages)!");
    // Cut to 32 bits this length would become 0 and be reported as too small.
    EXPECT_EQ(ImageSizeError(std::uint64_t{1} << 32),
              "ERROR! Firmware image too large (4294967296 bytes, at most 16776960 bytes = 65535 "
              "pages)!");
}

TEST(ImageSizeErrorTest, AcceptsEverythingInBetween) {
    for (const std::uint64_t length : {513, 768, 1000, 16776959, 16776960})
        EXPECT_EQ(ImageSizeError(length), "") << length << " bytes";
}

TEST(FlashImageTest, SendsTheFirstTwoPagesLast) {
    // 1000 bytes make 4 pages, so pages 2 and 3 go first and 0 and 1 close the list. With 513
    // bytes a single page goes ahead of them.
    const std::vector<std::pair<std::size_t, std::vector<std::uint16_t>>> cases = {
        {513, {2, 0, 1}},     {768, {2, 0, 1}},        {1000, {2, 3, 0, 1}},
        {1024, {2, 3, 0, 1}}, {1025, {2, 3, 4, 0, 1}},
    };
    for (const auto& [length, order] : cases)
        EXPECT_EQ(PagesInSendingOrder(FlashImage(PatternImage(length))), order)
            << length << " bytes";
}

TEST(FlashImageTest, SendsEveryPageOfTheLargestImageOnce) {
    const FlashImage image{std::vector<std::uint8_t>(kMaxImageBytes)};
    const std::vector<std::uint16_t> sent = PagesInSendingOrder(image);

    // Pages 2 to 65534 give 65533 entries, before 0 and 1 are appended.
    std::vector<std::uint16_t> expected(kMaxImagePages - 2);
    std::iota(expected.begin(), expected.end(), std::uint16_t{2});
    expected.insert(expected.end(), {0, 1});
    EXPECT_EQ(image.PageCount(), 65535);
    EXPECT_EQ(sent, expected);
}

TEST(FlashImageTest, PadsTheLastPageWithZeros) {
    const std::vector<std::uint8_t> bytes = PatternImage(1000);
    const FlashImage image(bytes);

    const Page last = image.PageData(3);
    // Page 3 starts at byte 768, which leaves 1000 - 768 = 232 image bytes and 24 of filler.
    // BytesInPage leaves the filler out.
    EXPECT_TRUE(std::equal(last.begin(), last.begin() + 232, bytes.begin() + 768));
    EXPECT_TRUE(std::all_of(last.begin() + 232, last.end(), [](auto b) { return b == 0; }));
    EXPECT_EQ(image.BytesInPage(3), 232u);

    const Page first = image.PageData(0);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), bytes.begin()));
    EXPECT_EQ(image.BytesInPage(0), 256u);
}

class ReadImageTest : public ::testing::Test {
protected:
    ImageFiles files;
    CFile file;
};

TEST_F(ReadImageTest, ReadsTheWholeImageFromItsStart) {
    const std::vector<std::uint8_t> bytes = PatternImage(1000);
    ASSERT_TRUE(file.Open(files.Write("image.bin", bytes), CFile::modeRead | CFile::shareDenyNone));
    const CFileStatus status = file.GetStatus();
    // A reader that carried on from here would get 300 bytes instead of 1000.
    file.Seek(700, CFile::begin);

    EXPECT_EQ(ReadImageBytes(file, status), bytes);
}

TEST_F(ReadImageTest, FailsWhenTheFileEndsBeforeItsLength) {
    ASSERT_TRUE(file.Open(files.Write("image.bin", PatternImage(1000)),
                          CFile::modeRead | CFile::shareDenyNone));
    CFileStatus status = file.GetStatus();
    // One byte more than the file holds: the read comes up short and must give no image rather
    // than a partial one.
    status.m_size = 1001;

    EXPECT_EQ(ReadImageBytes(file, status), std::nullopt);
}

TEST_F(ReadImageTest, FailsWhenTheSystemReportsAReadError) {
#ifdef _WIN32
    GTEST_SKIP() << "needs Linux's /proc/self/mem, a file whose reads fail";
#endif
    // Reading this process's memory at address 0 is refused with EIO.
    ASSERT_TRUE(file.Open("/proc/self/mem", CFile::modeRead | CFile::shareDenyNone));
    CFileStatus status = file.GetStatus();
    // Files under /proc report a length of 0, so one is set by hand to make the reader ask for
    // bytes.
    status.m_size = 1000;

    EXPECT_EQ(ReadImageBytes(file, status), std::nullopt);
}

// A file still being written when the update looked at its length: what was read is
// not the image the user will end up with.
struct ChangedFileRow {
    const char* name;
    void (*change)(const std::string& path);
};

class ReadImageOfAChangedFile : public ReadImageTest,
                                public ::testing::WithParamInterface<ChangedFileRow> {};

TEST_P(ReadImageOfAChangedFile, FailsEvenThoughTheLengthReadIsThere) {
    const std::string path = files.Write("image.bin", PatternImage(1000));
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    // Taken before the change, so it holds the old length and time. The 1000 bytes it promises
    // stay readable, so a short read cannot be what makes the call fail.
    const CFileStatus status = file.GetStatus();

    GetParam().change(path);

    EXPECT_EQ(ReadImageBytes(file, status), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ReadImageOfAChangedFile,
    ::testing::Values(ChangedFileRow{"Grown",
                                     [](const std::string& path) {
                                         // The temporary stream closes at the end of the
                                         // statement, so the added bytes are in the file before it
                                         // is read.
                                         std::ofstream(path, std::ios::app | std::ios::binary)
                                             << std::string(256, 'x');
                                     }},
                      ChangedFileRow{"ModifiedWithoutGrowing",
                                     [](const std::string& path) {
                                         namespace fs = std::filesystem;
                                         // A full second shows even where file times are kept in
                                         // whole seconds.
                                         fs::last_write_time(path, fs::last_write_time(path) +
                                                                       std::chrono::seconds(1));
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });
