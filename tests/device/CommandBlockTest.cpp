// SPDX-License-Identifier: MIT
#include "protocol/CommandBlock.h"
#include "ModelKeyboard.h"
#include "WriteEnableKey.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <numeric>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the bytes the command builders produce and how replies are read back. The layout cases
// run a builder over a pre-filled block and compare the whole block with one assembled from
// offsets. The module tests write a tag and version numbers into a reply and read them through
// ModuleInfoReply. The last test sends through the shared g_command to a model keyboard that fails
// a chosen write.
struct LayoutCase {
    const char* name;
    std::function<void(CommandBlock&)> build;
    // Expected bytes by offset; every byte not named here must be zero.
    std::map<std::size_t, Bytes> fields;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

// Copying stops at the end of the image and the rest of the page stays zero. For 1000 bytes, page
// 3 starts at 768 and takes 232 bytes; a page wholly past the end would be all zeros.
Page PageOfImage(const Bytes& image, std::size_t pageNumber) {
    Page page{};
    const std::size_t start = pageNumber * kPageSize;
    for (std::size_t i = 0; i < kPageSize && start + i < image.size(); ++i)
        page[i] = image[start + i];
    return page;
}

// A fixed pattern that starts 3, 10, 17 and wraps at a byte: index 36 gives 255 and index 37 gives
// 262, kept as 6.
Bytes Image(std::size_t size) {
    Bytes image(size);
    for (std::size_t i = 0; i < size; ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return image;
}

// The range is half open: 768 to 1000 gives 232 bytes, the last of them at index 999.
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to));
}

// 1000 bytes fill three pages of 256 and part of a fourth, which is why the erase case for this
// image asks for 4 pages.
const Bytes kImage1000 = Image(1000);

// The cases pin the offset of each argument as well as its value. An erase has its page count at
// byte 4, while a page write has its page number at byte 2 and the data from byte 4. Both numbers
// go low byte first, so page 0x1234 must appear as 34 12.
std::vector<LayoutCase> LayoutCases() {
    const Bytes key(kWriteEnableKey.begin(), kWriteEnableKey.end());
    return {
        {"WriteEnableCarriesTheKeyWithoutTerminator",
         BuildWriteEnable,
         {{0, {0x01, 0x00}}, {2, key}}},
        {"SetAddressAB12z",
         [](CommandBlock& b) {
             BuildSetAddress(b, Address{'A', 'B', '1', '2', 'z'});
         },
         {{0, {0x02, 0x00, 0x41, 0x42, 0x31, 0x32, 0x7A}}}},
        {"GetAddressBeforeAnyReadCarriesZeros",
         [](CommandBlock& b) { BuildGetAddress(b, Address{}); },
         {{0, {0x03, 0x00}}}},
        {"GetAddressCarriesTheCachedAddress",
         [](CommandBlock& b) {
             // The zero in the middle shows that all five address bytes are carried, not just
             // those before the first zero.
             BuildGetAddress(b, Address{'K', 'B', 0, '0', '1'});
         },
         {{0, {0x03, 0x00, 'K', 'B', 0x00, '0', '1'}}}},
        {"SetBatteryCapacity2550mAh",
         [](CommandBlock& b) { BuildSetBatteryCapacity(b, 255); },
         {{0, {0x04, 0x00, 0xFF}}}},
        {"SetBatteryCapacity2549mAh",
         [](CommandBlock& b) { BuildSetBatteryCapacity(b, 254); },
         {{0, {0x04, 0x00, 0xFE}}}},
        {"SetBatteryCapacity19mAh",
         [](CommandBlock& b) { BuildSetBatteryCapacity(b, 1); },
         {{0, {0x04, 0x00, 0x01}}}},
        {"GetBatteryCapacity", BuildGetBatteryCapacity, {{0, {0x05, 0x00}}}},
        {"EraseFlashFor1000ByteImage",
         [](CommandBlock& b) { BuildEraseFlash(b, 4); },
         {{0, {0x06, 0x00, 0x00, 0x00, 0x04, 0x00}}}},
        {"EraseFlashMaximumPageCount",
         [](CommandBlock& b) { BuildEraseFlash(b, 0xFFFF); },
         {{0, {0x06, 0x00, 0x00, 0x00, 0xFF, 0xFF}}}},
        {"WritePage3Of1000ByteImageIsZeroPadded",
         [](CommandBlock& b) { BuildWritePage(b, 3, PageOfImage(kImage1000, 3)); },
         {{0, {0x07, 0x00, 0x03, 0x00}}, {4, Slice(kImage1000, 768, 1000)}}},
        {"WritePage2Of1000ByteImage",
         [](CommandBlock& b) { BuildWritePage(b, 2, PageOfImage(kImage1000, 2)); },
         {{0, {0x07, 0x00, 0x02, 0x00}}, {4, Slice(kImage1000, 512, 768)}}},
        {"WritePageNumberIsLittleEndian",
         [](CommandBlock& b) { BuildWritePage(b, 0x1234, Page{}); },
         {{0, {0x07, 0x00, 0x34, 0x12}}}},
        {"ModuleInfoMain",
         [](CommandBlock& b) { BuildGetModuleInfo(b, MODULE_MAIN); },
         {{0, {0x08, 0x00, 0x81, 0x00}}}},
        {"ModuleInfoBootloader",
         [](CommandBlock& b) { BuildGetModuleInfo(b, MODULE_BOOTLOADER); },
         {{0, {0x08, 0x00, 0x01, 0x00}}}},
        {"ModuleInfoUpdate",
         [](CommandBlock& b) { BuildGetModuleInfo(b, MODULE_UPDATE); },
         {{0, {0x08, 0x00, 0x09, 0x00}}}},
    };
}

class BlockLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(BlockLayout, IsByteExactAndClearsEverythingElse) {
    const LayoutCase& c = GetParam();
    CommandBlock block;
    block.bytes.fill(0xAA); // what an earlier block or reply left behind
    c.build(block);

    // Starting from zeros turns every offset a case does not name into a check too: a 0xAA the
    // builder left in place fails the comparison.
    Bytes expected(kBlockSize, 0);
    for (const auto& [offset, bytes] : c.fields)
        std::copy(bytes.begin(), bytes.end(), expected.begin() + static_cast<long>(offset));
    EXPECT_EQ(Bytes(block.bytes.begin(), block.bytes.end()), expected);
}

// The case name becomes part of the test name, so it has to be unique in the table and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Builders, BlockLayout, testing::ValuesIn(LayoutCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Adds no terminator: unless the caller's tag brings its own zero, 0x5A follows the tag. The
// version numbers go to bytes 76, 78 and 80 after the tag is written, so a tag of more than 12
// bytes would be partly overwritten.
CommandBlock ModuleReply(std::string_view tagBytes, std::array<std::uint16_t, 3> version = {}) {
    CommandBlock reply;
    reply.bytes.fill(0x5A); // bytes outside the named fields are not examined
    std::copy(tagBytes.begin(), tagBytes.end(), reply.bytes.begin() + 64);
    for (std::size_t i = 0; i < version.size(); ++i)
        PutU16LE(reply.bytes, 76 + 2 * i, version[i]);
    return reply;
}

struct TagCase {
    const char* name;
    std::string tagBytes; // written at byte 64, terminator included where wanted
    bool matchesMain;
};

void PrintTo(const TagCase& c, std::ostream* os) {
    *os << c.name;
}

class ModuleTag : public testing::TestWithParam<TagCase> {};

TEST_P(ModuleTag, ComparesTheWholeZeroTerminatedTag) {
    const TagCase& c = GetParam();
    EXPECT_EQ(ModuleInfoReply(ModuleReply(c.tagBytes)).TagEquals("DEVEDIDED"), c.matchesMain);
}

// The explicit lengths keep the final zero, which a string built from the literal alone would
// drop: nine letters and the zero make 10. The near misses differ by one character more, one
// fewer, or case, so neither a prefix comparison nor one that ignores case passes.
INSTANTIATE_TEST_SUITE_P(
    Replies, ModuleTag,
    testing::Values(TagCase{"Exact", std::string("DEVEDIDED\0", 10), true},
                    TagCase{"ExtraCharacter", std::string("DEVEDIDEDX\0", 11), false},
                    TagCase{"LowerCase", std::string("devedided\0", 10), false},
                    TagCase{"Shorter", std::string("DEVEDIDE\0", 9), false},
                    TagCase{"OtherModulesTag", std::string("ORVKBBOOT0\0", 11), false},
                    TagCase{"EmptyTag", std::string("\0", 1), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModuleTag, WithoutTerminatorInTheKeptBytesMatchesNothing) {
    // Tag letters fill bytes 64..255 and the only zero lies beyond the 256 kept bytes.
    CommandBlock reply;
    reply.bytes.fill('D');
    reply.bytes[300] = 0;
    EXPECT_FALSE(ModuleInfoReply(reply).TagEquals("DEVEDIDED"));
    // Bytes 64 to 255 are 192 letters, so this tag agrees with every kept byte and only the
    // missing zero can make it fail.
    EXPECT_FALSE(ModuleInfoReply(reply).TagEquals(std::string(192, 'D')));
}

TEST(ModuleTag, TerminatorInTheLastKeptByteStillMatches) {
    CommandBlock reply{};
    // The end of the fill is exclusive: letters go to bytes 64 to 254, which makes 191, and byte
    // 255 is left for the terminator.
    std::fill(reply.bytes.begin() + 64, reply.bytes.begin() + 255, 'D');
    reply.bytes[255] = 0;
    EXPECT_TRUE(ModuleInfoReply(reply).TagEquals(std::string(191, 'D')));
}

TEST(ModuleVersion, ReadsThreeUnsignedLittleEndianNumbers) {
    using Version = std::array<std::uint16_t, 3>;
    EXPECT_EQ(ModuleInfoReply(ModuleReply("DEVEDIDED", {1, 0, 12})).Version(), (Version{1, 0, 12}));
    // 0xFFFF would come out negative if read as signed, and 0x0100 would come out as 1 if its
    // bytes were swapped.
    EXPECT_EQ(ModuleInfoReply(ModuleReply("DEVEDIDED", {0xFFFF, 0x0100, 0})).Version(),
              (Version{65535, 256, 0}));
}

TEST(Replies, AddressAndCapacityAreTakenFromTheStartOfTheBlock) {
    CommandBlock reply;
    reply.bytes.fill(0x11);
    // The sixth byte, '9', must not show up in the address, which ends after five.
    const std::array<std::uint8_t, 6> head{'K', 'B', 0, '0', '1', '9'};
    std::ranges::copy(head, reply.bytes.begin());
    EXPECT_EQ(ReplyAddress(reply), (Address{'K', 'B', 0, '0', '1'}));
    reply.bytes[0] = 0xFF;
    EXPECT_EQ(ReplyBatteryCapacity(reply), 0xFF);
}

TEST(SendWriteEnable, BuildsTheBlockInTheSharedBufferAndReportsTheWrite) {
    ModelKeyboard keyboard;
    // Writes are counted from 0, so the first send succeeds and the second one fails.
    keyboard.failingWriteIndices = {1};
    g_command.bytes.fill(0xAA);
    EXPECT_EQ(SendWriteEnable(), 0);
    EXPECT_TRUE(keyboard.Model().InWriteMode());
    EXPECT_EQ(SendWriteEnable(), 1);

    // The failed write is recorded as well, hence two entries. The zero reads checked below show
    // that the command does not wait for a reply block.
    ASSERT_EQ(keyboard.Written().size(), 2u);
    CommandBlock expected;
    BuildWriteEnable(expected);
    EXPECT_EQ(keyboard.Written()[0].bytes, expected.bytes);
    EXPECT_EQ(keyboard.Reads(), 0u);
}

} // namespace
