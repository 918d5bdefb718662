// SPDX-License-Identifier: MIT
#include "KeyboardModel.h"
#include "FirmwareImage.h"
#include "StartUpState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// Drives a KeyboardModel with command blocks and checks its state and the block it gives back.
// Make lets one of the Build functions fill a block, Receive hands it to the model, and Sector is
// what a read would return afterwards. Commands that change something need a write-enable block
// before them, and a new image is reported as the main module only once both of its first two
// pages have arrived.
template <typename Build, typename... Args> CommandBlock Make(Build build, Args... args) {
    CommandBlock block;
    build(block, args...);
    return block;
}

// Flipping one bit of byte 13 is enough to turn a valid write-enable block into one the model does
// not accept.
CommandBlock WrongKey() {
    CommandBlock block = Make(BuildWriteEnable);
    block.bytes[13] ^= 0x01;
    return block;
}

// The order matters: Sector holds the answer to the block received last.
CommandBlock Reply(KeyboardModel& model, const CommandBlock& request) {
    model.Receive(request);
    return model.Sector();
}

// Copies page number page, counted from 0, so page 1 starts at kPageSize. The image must reach to
// the end of that page.
Page PageOf(std::span<const std::uint8_t> image, std::uint16_t page) {
    Page data;
    std::copy_n(image.begin() + page * kPageSize, kPageSize, data.begin());
    return data;
}

// Sends a new request each time, so it shows the module as it is now and replaces what the sector
// held.
ModuleInfoReply MainModule(KeyboardModel& model) {
    return ModuleInfoReply(Reply(model, Make(BuildGetModuleInfo, MODULE_MAIN)));
}

constexpr Address kOtherAddress{'Z', 'Z', '1', '2', '3'};

} // namespace

TEST(KeyboardModel, RepliesCarryTheStartUpState) {
    KeyboardModel model(kStartUpState);
    ExpectRepliesCarry(kStartUpState,
                       [&](const CommandBlock& request) { return Reply(model, request); });
}

TEST(KeyboardModel, ChangesTakeEffectOnlyInWriteMode) {
    // Each probe must be false for a new model, because the modes that do not apply expect exactly
    // that. Capacity 42, for example, differs from the initial 120.
    const struct {
        std::string name;
        CommandBlock command;
        std::function<bool(const KeyboardModel&)> changed;
    } cases[] = {
        {"set address", Make(BuildSetAddress, std::span(kOtherAddress)),
         [](const KeyboardModel& m) { return m.CurrentAddress() == kOtherAddress; }},
        {"set capacity", Make(BuildSetBatteryCapacity, std::uint8_t{42}),
         [](const KeyboardModel& m) { return m.CapacityUnits() == 42; }},
        {"erase flash", Make(BuildEraseFlash, std::uint16_t{3}),
         [](const KeyboardModel& m) { return m.Flash().size() == 3 * kPageSize; }},
    };
    // The third mode shows that a wrong key does more than fail: it also ends a write mode that
    // was already on.
    const struct {
        std::string name;
        std::vector<CommandBlock> before;
        bool applies;
    } modes[] = {{"never enabled", {}, false},
                 {"enabled", {Make(BuildWriteEnable)}, true},
                 {"enabled, then a wrong key", {Make(BuildWriteEnable), WrongKey()}, false},
                 {"wrong key only", {WrongKey()}, false}};

    for (const auto& command : cases) {
        for (const auto& mode : modes) {
            SCOPED_TRACE(command.name + ", " + mode.name);
            // Every combination gets its own model, so a change or write mode from an earlier one
            // cannot leak in.
            KeyboardModel model;
            for (const CommandBlock& block : mode.before)
                model.Receive(block);
            model.Receive(command.command);
            EXPECT_EQ(command.changed(model), mode.applies);
        }
    }
}

TEST(KeyboardModel, MainModuleFollowsTheFlashOnceItsFirstTwoPagesAreWritten) {
    const auto image = MakeFirmwareImage(4 * kPageSize, {2, 3, 4});
    KeyboardModel model;
    model.Receive(Make(BuildWriteEnable));
    model.Receive(Make(BuildEraseFlash, std::uint16_t{4}));
    ASSERT_EQ(model.Flash().size(), 4 * kPageSize);
    // Erasing sets the flash to the requested number of pages, filled with 0xFF.
    EXPECT_TRUE(std::ranges::all_of(model.Flash(), [](std::uint8_t b) { return b == 0xFF; }));

    // The updater's order: the body first, the header pages last.
    for (const std::uint16_t page : {2, 3, 0}) {
        // Pages 2, 3 and 0 are stored, but the module keeps its old version until page 1 arrives
        // as well.
        model.Receive(Make(BuildWritePage, page, PageOf(image, page)));
        EXPECT_EQ(MainModule(model).Version(), (Version{1, 0, 12})) << "after page " << page;
    }
    model.Receive(Make(BuildWritePage, std::uint16_t{1}, PageOf(image, 1)));
    EXPECT_TRUE(std::ranges::equal(model.Flash(), image));
    EXPECT_TRUE(MainModule(model).TagEquals("DEVEDIDED"));
    EXPECT_EQ(MainModule(model).Version(), (Version{2, 3, 4}));

    // A page past the erased size is not stored anywhere.
    model.Receive(Make(BuildWritePage, std::uint16_t{4}, Page{}));
    // The flash neither grows nor changes: with four pages erased, the last valid page number is
    // 3.
    EXPECT_TRUE(std::ranges::equal(model.Flash(), image));

    // A new erase starts a new image: one header page of it is not enough.
    const auto next = MakeFirmwareImage(2 * kPageSize, {3, 0, 0});
    model.Receive(Make(BuildEraseFlash, std::uint16_t{2}));
    model.Receive(Make(BuildWritePage, std::uint16_t{0}, PageOf(next, 0)));
    // Page 1 of the earlier image no longer counts after the erase. Until the new page 1 arrives
    // the module still reports 2.3.4, although the flash that held that image is gone.
    EXPECT_EQ(MainModule(model).Version(), (Version{2, 3, 4}));
    model.Receive(Make(BuildWritePage, std::uint16_t{1}, PageOf(next, 1)));
    EXPECT_EQ(MainModule(model).Version(), (Version{3, 0, 0}));
}

TEST(KeyboardModel, SectorHoldsTheReplyOrElseTheLastBlockWritten) {
    KeyboardModel model;
    const CommandBlock setCapacity = Make(BuildSetBatteryCapacity, std::uint8_t{9});
    // This command has no reply, so the sector reads back as the block itself, even though write
    // mode is off and the capacity stays at 120.
    model.Receive(setCapacity);
    EXPECT_EQ(model.Sector().bytes, setCapacity.bytes);

    model.Receive(Make(BuildGetBatteryCapacity));
    CommandBlock expected{};
    // The reply is the capacity in byte 0 and zeros elsewhere, with nothing left of the request.
    expected.bytes[0] = 120;
    EXPECT_EQ(model.Sector().bytes, expected.bytes);

    // An unknown selector is answered with zeros, and neither the request nor the previous reply
    // remains.
    model.Receive(Make(BuildGetModuleInfo, std::uint16_t{0x0002}));
    EXPECT_EQ(model.Sector().bytes, CommandBlock{}.bytes) << "unknown module selector";
}
