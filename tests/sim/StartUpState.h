// SPDX-License-Identifier: MIT
// A start-up state unlike the defaults in every field, and the check that a keyboard's
// replies carry it: shared by the model's own test and the end-to-end test, which gives
// the same state through sim-up's options.
#pragma once

#include "KeyboardModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

inline const KeyboardSettings kStartUpState{.address = {'Q', 'X', '7', '7', '7'},
                                            .capacityUnits = 77,
                                            .mainVersion = {2, 3, 4},
                                            .bootloaderVersion = {5, 6, 7},
                                            .updateVersion = {8, 9, 300}};

inline std::string FormatVersion(const Version& version) {
    return std::to_string(version[0]) + '.' + std::to_string(version[1]) + '.' +
           std::to_string(version[2]);
}

// The sim-up (and kesta-keyboard-sim serve) options that give settings.
inline std::vector<std::string> StartUpOptions(const KeyboardSettings& settings) {
    return {"--address",
            std::string(settings.address.begin(), settings.address.end()),
            "--capacity",
            std::to_string(settings.capacityUnits),
            "--main-version",
            FormatVersion(settings.mainVersion),
            "--bootloader-version",
            FormatVersion(settings.bootloaderVersion),
            "--update-version",
            FormatVersion(settings.updateVersion)};
}

// Sends each reading command through exchange (request in, reply out) and checks the
// replies against settings.
inline void ExpectRepliesCarry(const KeyboardSettings& settings,
                               const std::function<CommandBlock(const CommandBlock&)>& exchange) {
    CommandBlock request;
    BuildGetAddress(request, Address{});
    EXPECT_EQ(ReplyAddress(exchange(request)), settings.address);
    BuildGetBatteryCapacity(request);
    EXPECT_EQ(ReplyBatteryCapacity(exchange(request)), settings.capacityUnits);

    const struct {
        std::uint16_t selector;
        std::string_view tag;
        Version version;
    } modules[] = {{MODULE_MAIN, "DEVEDIDED", settings.mainVersion},
                   {MODULE_BOOTLOADER, "ORVKBBOOT0", settings.bootloaderVersion},
                   {MODULE_UPDATE, "ORVKBMSC", settings.updateVersion}};
    for (const auto& module : modules) {
        SCOPED_TRACE(module.tag);
        BuildGetModuleInfo(request, module.selector);
        const ModuleInfoReply reply(exchange(request));
        EXPECT_TRUE(reply.TagEquals(module.tag));
        EXPECT_EQ(reply.Version(), module.version);
    }
}
