// SPDX-License-Identifier: MIT
// The stand-in keyboard itself: installed and restored, the model behind the
// mailbox, and the faults it injects.
#include "ModelKeyboard.h"
#include "ExpectedBlocks.h"
#include "OperationsTest.h"
#include "device/CFile.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace {

// Checks the keyboard that stands behind g_pfnWriteBlock and g_pfnReadBlock in tests. A
// ModelKeyboard takes over these global pointers while it lives, so a test builds a request,
// writes it, and reads the reply into the same block. Faults are chosen by index or by command,
// and the model's state is compared with the record of written blocks. The two routines here play
// the ones installed before it.
bool NoWrite(const CommandBlock&) {
    return false;
}
bool NoRead(CommandBlock&) {
    return false;
}

TEST(ModelKeyboard, InstallsItsRoutinesAndRestoresThePreviousOnes) {
    g_pfnWriteBlock = NoWrite;
    g_pfnReadBlock = NoRead;
    {
        ModelKeyboard keyboard;
        EXPECT_NE(g_pfnWriteBlock, NoWrite);
        EXPECT_NE(g_pfnReadBlock, NoRead);
        // The pointers are global, so a second keyboard is refused while the first one lives.
        EXPECT_THROW(ModelKeyboard second, std::logic_error);
    }
    EXPECT_EQ(g_pfnWriteBlock, NoWrite);
    EXPECT_EQ(g_pfnReadBlock, NoRead);
    // Cleared so that NoWrite and NoRead do not stay installed for later tests.
    g_pfnWriteBlock = nullptr;
    g_pfnReadBlock = nullptr;
}

TEST(ModelKeyboard, ReadsAnswerWithTheModelsSector) {
    ModelKeyboard keyboard(TestKeyboard());
    CommandBlock block;
    BuildGetAddress(block, Address{});
    ASSERT_TRUE(g_pfnWriteBlock(block));
    ASSERT_TRUE(g_pfnReadBlock(block));
    EXPECT_EQ(ReplyAddress(block), kKeyboardAddress);
    EXPECT_EQ(block, keyboard.Model().Sector());
    EXPECT_EQ(keyboard.Reads(), 1u);
}

TEST(ModelKeyboard, WritesAndReadsFailByTheirIndex) {
    ModelKeyboard keyboard(TestKeyboard());
    // Indices start at 0, and writes and reads are counted apart: write 1 is the capacity change,
    // read 0 the first read of all.
    keyboard.failingWriteIndices = {1};
    keyboard.failingReadIndices = {0};
    CommandBlock block;
    BuildWriteEnable(block);

    EXPECT_TRUE(g_pfnWriteBlock(block));
    BuildSetBatteryCapacity(block, 7);
    EXPECT_FALSE(g_pfnWriteBlock(block)) << "the second write";
    EXPECT_EQ(keyboard.Model().CapacityUnits(), kKeyboardCapacityUnits)
        << "a failed write does not reach the keyboard";
    EXPECT_EQ(keyboard.Written().size(), 2u) << "but is recorded";

    BuildGetBatteryCapacity(block);
    EXPECT_TRUE(g_pfnWriteBlock(block));
    EXPECT_FALSE(g_pfnReadBlock(block)) << "the first read";
    EXPECT_EQ(block.bytes[0], CMD_GET_BATTERY_CAPACITY) << "the block is left as it was";
    // Only read 0 fails, so reading again gets the reply without a new request.
    EXPECT_TRUE(g_pfnReadBlock(block));
    EXPECT_EQ(ReplyBatteryCapacity(block), kKeyboardCapacityUnits);
}

TEST(ModelKeyboard, AReadOfAChosenRequestRaisesADeviceError) {
    ModelKeyboard keyboard(TestKeyboard());
    keyboard.throwingReads = {CMD_GET_ADDRESS};
    CommandBlock block;
    BuildGetAddress(block, Address{});
    ASSERT_TRUE(g_pfnWriteBlock(block));
    try {
        g_pfnReadBlock(block);
        // Reached only when the read returns normally, which would otherwise pass unnoticed.
        ADD_FAILURE() << "no device error";
    } catch (const CFileException& error) {
        EXPECT_EQ(error.m_cause, CFileException::hardIO);
    }
}

TEST(ModelKeyboard, TheMainModuleInstalledAnswersWithItsHeader) {
    ModelKeyboard keyboard(TestKeyboard());
    keyboard.InstallMainModule("ORVKBBOOT0", {9, 8, 7});
    CommandBlock block;
    BuildGetModuleInfo(block, MODULE_MAIN);
    ASSERT_TRUE(g_pfnWriteBlock(block));
    ASSERT_TRUE(g_pfnReadBlock(block));
    const ModuleInfoReply reply(block);
    EXPECT_TRUE(reply.TagEquals("ORVKBBOOT0"));
    EXPECT_EQ(reply.Version(), (std::array<std::uint16_t, 3>{9, 8, 7}));
    EXPECT_EQ(keyboard.Written().size(), 1u) << "installing is not recorded";
}

} // namespace
