// SPDX-License-Identifier: MIT
#include "FirmwareImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

// Checks the images MakeFirmwareImage builds: their size, the tag and version in the first page,
// the filler after it, and the arguments it refuses. HeaderOf copies the first page into a zeroed
// CommandBlock so that ModuleInfoReply can read it like a keyboard's reply; the image must hold at
// least one page.
ModuleInfoReply HeaderOf(const std::vector<std::uint8_t>& image) {
    CommandBlock block{};
    std::copy_n(image.begin(), kPageSize, block.bytes.begin());
    return ModuleInfoReply(block);
}

} // namespace

TEST(FirmwareImage, HasTheRequestedSizeAndAHeaderTheUpdaterReads) {
    // 256 is the smallest size accepted, and 1000 shows that sizes are not rounded to whole pages.
    for (const std::size_t size : {std::size_t{256}, std::size_t{1000}, std::size_t{65536}}) {
        SCOPED_TRACE(size);
        const auto image = MakeFirmwareImage(size, {2, 3, 400});
        EXPECT_EQ(image.size(), size);
        EXPECT_TRUE(HeaderOf(image).TagEquals("DEVEDIDED"));
        EXPECT_EQ(HeaderOf(image).Version(), (Version{2, 3, 400}));
    }
    EXPECT_TRUE(HeaderOf(MakeFirmwareImage(512, {1, 0, 0}, "ORVKBMSC")).TagEquals("ORVKBMSC"));
}

TEST(FirmwareImage, FillerIsRepeatableAndVaried) {
    const auto image = MakeFirmwareImage(65536, {1, 2, 3});
    EXPECT_EQ(image, MakeFirmwareImage(65536, {1, 2, 3}));

    // Another version changes the header only.
    const auto other = MakeFirmwareImage(65536, {4, 5, 6});
    EXPECT_TRUE(std::equal(image.begin() + kPageSize, image.end(), other.begin() + kPageSize));
    EXPECT_NE(image, other);

    // A set keeps each value once, so a size of 256 means that every byte value occurs in the
    // filler.
    const std::set<std::uint8_t> values(image.begin() + kPageSize, image.end());
    EXPECT_EQ(values.size(), 256u) << "filler should use every byte value";
}

TEST(FirmwareImage, RejectsWhatCannotHoldAHeader) {
    EXPECT_THROW(MakeFirmwareImage(255, {1, 0, 0}), std::invalid_argument);
    // A tag may have at most 11 characters; this one has 12.
    EXPECT_THROW(MakeFirmwareImage(256, {1, 0, 0}, "TWELVE-CHARS"), std::invalid_argument);
    EXPECT_NO_THROW(MakeFirmwareImage(256, {1, 0, 0}, "ELEVENCHARS"));
}
