// SPDX-License-Identifier: MIT
#include "DiskImage.h"
#include "MailboxHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

namespace {

// Runs a DiskImage over an 8192-byte file in which the 512 bytes from offset 4096 are served by a
// mailbox device instead of the file. The fixture writes a patterned file, then SetUp opens the
// image over it. The tests send reads and writes by offset and compare three things: the byte
// count or negative errno returned, the file's content, and what reached the device according to
// its trace.
constexpr std::uint64_t kImageSize = 8192;
constexpr std::uint64_t kMailbox = 4096;

class DiskImageTest : public ::testing::Test {
protected:
    DiskImageTest() {
        // The pattern repeats every 251 bytes, which does not divide 512, so no two sectors of the
        // image are equal and data taken from a wrong sector shows up.
        for (std::size_t i = 0; i < original.size(); ++i)
            original[i] = static_cast<std::uint8_t>(i * 7 % 251);
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk before SetUp opens the image.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(original.data()), kImageSize);
    }

    // Reads the file itself and not through the DiskImage, so the mailbox range shows the file's
    // own bytes.
    std::vector<std::uint8_t> ImageFile() const {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Declaration order matters: path needs harness.dir, and image, declared last, is destroyed
    // before the device it was given.
    MailboxHarness harness;
    std::filesystem::path path = harness.dir / "disk.img";
    std::vector<std::uint8_t> original = std::vector<std::uint8_t>(kImageSize);
    // Optional because the file has to exist before the image is opened, and it is written only in
    // the constructor's body.
    std::optional<DiskImage> image;
    void SetUp() override { image.emplace(path, kMailbox, harness.device); }
};

} // namespace

TEST_F(DiskImageTest, RequestAcrossTheMailboxSplitsAtTheSectorEdges) {
    const CommandBlock request = Make(BuildGetAddress, Address{});
    // The 2048 bytes start at 3584: 512 of 0xAA before the mailbox, the request block in it, then
    // 1024 of 0xBB from 4608 on.
    std::vector<std::uint8_t> data(2048, 0xBB);
    std::fill_n(data.begin(), 512, 0xAA);
    std::ranges::copy(request.bytes, data.begin() + 512);

    ASSERT_EQ(image->Write(data, kMailbox - 512), 2048);
    auto expectedFile = original;
    std::fill_n(expectedFile.begin() + kMailbox - 512, 512, 0xAA);
    std::fill_n(expectedFile.begin() + kMailbox + 512, 1024, 0xBB);
    EXPECT_EQ(ImageFile(), expectedFile) << "the mailbox sector of the file stays untouched";
    EXPECT_EQ(ReceivedBlocks(harness.Records()).at(0).bytes, request.bytes);

    std::vector<std::uint8_t> readBack(2048);
    ASSERT_EQ(image->Read(readBack, kMailbox - 512), 2048);
    // Both outer parts come back from the file as written; only the middle sector is replaced by
    // what the model holds.
    auto expectedRead = data;
    std::ranges::copy(harness.model.Sector().bytes, expectedRead.begin() + 512);
    EXPECT_EQ(readBack, expectedRead);
    EXPECT_EQ(expectedRead[512], 'K') << "the reply, not the request, comes back";
}

TEST_F(DiskImageTest, RequestsCoveringPartOfTheMailboxAreRefused) {
    // In order: the second half of the mailbox and beyond, the sector before it plus its first
    // half, its first half alone, and its last byte alone.
    const std::pair<std::uint64_t, std::size_t> requests[] = {
        {kMailbox + 256, 512}, {kMailbox - 512, 768}, {kMailbox, 256}, {kMailbox + 511, 1}};
    for (const auto& [offset, length] : requests) {
        SCOPED_TRACE(offset);
        std::vector<std::uint8_t> buffer(length, 0xCC);
        EXPECT_EQ(image->Read(buffer, offset), -EIO);
        EXPECT_EQ(image->Write(buffer, offset), -EIO);
    }
    // Refusal comes before any access, so neither the trace nor the file shows the part that could
    // have been served.
    EXPECT_TRUE(harness.Records().empty());
    EXPECT_EQ(ImageFile(), original);
}

TEST_F(DiskImageTest, RequestsAreClippedToTheImage) {
    std::vector<std::uint8_t> buffer(1024, 0xDD);
    // Offset 8000 leaves 192 bytes of the 1024 asked for; at the very end 0 is returned, not an
    // error.
    EXPECT_EQ(image->Read(buffer, kImageSize - 192), 192);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 192, original.end() - 192));
    EXPECT_EQ(image->Read(buffer, kImageSize), 0);
    EXPECT_EQ(image->Write(buffer, kImageSize - 92), 92);
    EXPECT_EQ(ImageFile().size(), kImageSize);
}

TEST_F(DiskImageTest, MailboxErrorFailsTheWholeRequest) {
    Faults unplugged;
    // With 0 blocks allowed, the first access to the mailbox already fails.
    unplugged.unplugAfterBlocks = 0;
    harness.device.Faults().Apply(unplugged);
    const std::vector<std::uint8_t> data(1536, 0xEE);
    EXPECT_EQ(image->Write(data, kMailbox - 512), -EIO);
    // The sector before the mailbox is not written either, although it alone would have succeeded.
    EXPECT_EQ(ImageFile(), original);
    std::vector<std::uint8_t> buffer(1536);
    EXPECT_EQ(image->Read(buffer, kMailbox - 512), -EIO);
}

TEST(DiskImage, RefusesAMailboxOutsideTheImageOrOffSector) {
    MailboxHarness harness;
    const auto path = harness.dir / "disk.img";
    std::ofstream(path).close();
    // In a 4096-byte image the last possible mailbox starts at 4096 - 512 = 3584. Offset 4096 lies
    // past the end, and 100 is no multiple of 512.
    std::filesystem::resize_file(path, 4096);
    EXPECT_THROW(DiskImage(path, 4096, harness.device), std::invalid_argument);
    EXPECT_THROW(DiskImage(path, 100, harness.device), std::invalid_argument);
    EXPECT_NO_THROW(DiskImage(path, 3584, harness.device));
    EXPECT_THROW(DiskImage(harness.dir / "missing", 0, harness.device), std::system_error);
}
