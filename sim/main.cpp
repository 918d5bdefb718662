// SPDX-License-Identifier: MIT
// kesta-keyboard-sim: a stand-in for the Orvane Kesta keyboard in update mode.
//   serve       serves a disk image whose mailbox sector is answered by the keyboard model
//   serve-file  serves the mailbox file itself, with the volume label for Wine
//   make-image  writes a sample firmware image
// scripts/sim-up builds the image and runs "serve"; see sim/README.md.
#include "CommandLine.h"
#include "ControlFile.h"
#include "DiskImage.h"
#include "FirmwareImage.h"
#include "FuseServer.h"

#include <array>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace {

constexpr char kUsage[] =
    "usage:\n"
    "  kesta-keyboard-sim serve --image FILE --mailbox-offset BYTES --trace FILE\n"
    "        [--control FILE] [--address XXXXX] [--capacity UNITS]\n"
    "        [--main-version A.B.C] [--bootloader-version A.B.C] [--update-version A.B.C]\n"
    "        [--replay RECORD] MOUNTPOINT\n"
    "  kesta-keyboard-sim serve-file --mailbox FILE --label LABEL --trace FILE\n"
    "        [--control FILE] [--address XXXXX] [--capacity UNITS]\n"
    "        [--main-version A.B.C] [--bootloader-version A.B.C] [--update-version A.B.C]\n"
    "        [--replay RECORD] MOUNTPOINT\n"
    "  kesta-keyboard-sim make-image --size BYTES --version A.B.C [--tag TAG] OUTPUT\n";

std::string SinglePositional(const Arguments& arguments, std::string_view what) {
    if (arguments.Positional().size() != 1)
        throw std::invalid_argument("expected exactly one " + std::string(what));
    return arguments.Positional().front();
}

// The options of both serving modes: their own two, the trace, the control file, the
// record to replay and the keyboard's state.
std::array<std::string_view, 10> ServeOptions(std::string_view first, std::string_view second) {
    return {first,
            second,
            "trace",
            "control",
            "replay",
            kSettingOptions[0],
            kSettingOptions[1],
            kSettingOptions[2],
            kSettingOptions[3],
            kSettingOptions[4]};
}

// The keyboard behind the mailbox sector, with its trace and faults, or the record it
// replays, handed to serve for as long as it serves. A record that does not read
// stops the simulator before it serves.
template <typename ServeWith> int ServeKeyboard(const Arguments& arguments, ServeWith serve) {
    KeyboardModel model(SettingsFrom(arguments));
    TraceWriter trace(arguments.Require("trace"));
    std::unique_ptr<ControlFile> control;
    if (const auto path = arguments.Find("control"))
        control = std::make_unique<ControlFile>(*path);
    std::unique_ptr<Replay> replay;
    if (const auto path = arguments.Find("replay"))
        replay = std::make_unique<Replay>(ReadRecording(*path), *path);
    MailboxDevice mailbox(model, trace, control.get(), replay.get());
    return serve(mailbox);
}

int Serve(std::span<char* const> args) {
    const auto known = ServeOptions("image", "mailbox-offset");
    const Arguments arguments(args, known);
    const std::string mountPoint = SinglePositional(arguments, "mount point");
    return ServeKeyboard(arguments, [&](MailboxDevice& mailbox) {
        DiskImage image(arguments.Require("image"),
                        ParseNumber(arguments.Require("mailbox-offset"), "mailbox offset"),
                        mailbox);
        return ServeImage(image, mountPoint);
    });
}

// The mailbox file's bytes live in FILE, the mailbox sector at its start.
int ServeFile(std::span<char* const> args) {
    const auto known = ServeOptions("mailbox", "label");
    const Arguments arguments(args, known);
    const std::string mountPoint = SinglePositional(arguments, "mount point");
    const std::string label = arguments.Require("label");
    return ServeKeyboard(arguments, [&](MailboxDevice& mailbox) {
        DiskImage file(arguments.Require("mailbox"), 0, mailbox);
        return ServeMailboxFile(file, label, mountPoint);
    });
}

int MakeImage(std::span<char* const> args) {
    constexpr std::array<std::string_view, 3> known{"size", "version", "tag"};
    const Arguments arguments(args, known);
    const std::string output = SinglePositional(arguments, "output file");
    const auto image = MakeFirmwareImage(
        ParseNumber(arguments.Require("size"), "size"), ParseVersion(arguments.Require("version")),
        arguments.Find("tag").value_or(std::string(kMainModuleTag)));
    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    if (!file.flush())
        throw std::runtime_error("cannot write " + output);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::span<char* const> args(argv, static_cast<std::size_t>(argc));
    const std::string_view command = argc > 1 ? argv[1] : "";
    try {
        if (command == "serve")
            return Serve(args.subspan(2));
        if (command == "serve-file")
            return ServeFile(args.subspan(2));
        if (command == "make-image")
            return MakeImage(args.subspan(2));
        std::cerr << kUsage;
    } catch (const std::exception& error) {
        std::cerr << "kesta-keyboard-sim: " << error.what() << '\n' << kUsage;
    }
    return 2;
}
