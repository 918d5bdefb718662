// SPDX-License-Identifier: MIT
// kesta-keyboard --record against the simulated keyboard, and the record replayed by
// the simulator: the same command gives the same output, log and exit status, faults
// included; a command that sends something else stops at the first differing block.
#include "CliTestSupport.h"
#include "FirmwareImage.h"
#include "TempDir.h"
#include "device/DriveDiscovery.h"
#include "protocol/Sha256.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// What a run shows its user. The mount point differs from one simulator to the next
// and the log's time stamps from one second to the next; neither is the keyboard's.
struct Shown {
    int exitStatus;
    std::string out;
    std::string err;
    bool operator==(const Shown&) const = default;
};

std::string Replaced(std::string text, const std::string& mountPoint) {
    for (std::size_t at; (at = text.find(mountPoint)) != std::string::npos;)
        text.replace(at, mountPoint.size(), "MOUNT");
    static const std::regex stamp(R"((^|\n)\d\d:\d\d:\d\d: )");
    return std::regex_replace(text, stamp, "$1");
}

Shown ShownBy(const ToolRun& run, const fs::path& mountPoint) {
    return {run.exitStatus, Replaced(run.out, mountPoint.string()),
            Replaced(run.err, mountPoint.string())};
}

std::ostream& operator<<(std::ostream& stream, const Shown& shown) {
    return stream << "status " << shown.exitStatus << "\n--- stdout\n"
                  << shown.out << "--- stderr\n"
                  << shown.err;
}

std::vector<nlohmann::json> RecordLines(const fs::path& path) {
    std::ifstream file(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// The exchanges of a record without their times: what two sessions must share.
std::vector<nlohmann::json> Exchanges(const fs::path& path) {
    std::vector<nlohmann::json> lines = RecordLines(path);
    EXPECT_FALSE(lines.empty()) << path << " is empty";
    if (lines.empty())
        return {};
    lines.erase(lines.begin());
    for (nlohmann::json& line : lines)
        line.erase("t_us");
    return lines;
}

// Runs the tool on the keyboard's volume.
ToolRun RunOn(const SimulatedKeyboard& keyboard, std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--drive", keyboard.MountPoint().string()});
    return RunTool(arguments);
}

SimulatorOptions Replaying(const fs::path& record, std::vector<std::string> more = {}) {
    SimulatorOptions options;
    options.extraArguments = std::move(more);
    options.extraArguments.insert(options.extraArguments.end(), {"--replay", record.string()});
    return options;
}

bool ReplayStopped(const SimulatedKeyboard& keyboard) {
    for (const TraceRecord& record : keyboard.Trace())
        if (record.replayStopped)
            return true;
    return false;
}

std::string SimulatorLog(const SimulatedKeyboard& keyboard) {
    std::ifstream file(keyboard.StateDir() / "sim.log");
    return std::string(std::istreambuf_iterator<char>(file), {});
}

constexpr char kImage[] = "IMAGE";

struct RecordCase {
    const char* name;
    std::vector<std::string> command; // kImage stands for a small firmware image
    std::string faults;
    int exitStatus;
    // A log line the fault must have caused, so that it is known to have hit.
    std::string faultLine;
};

class CliRecordE2E : public NeedsSimulator {
protected:
    std::vector<std::string> Command(const RecordCase& c) const {
        std::vector<std::string> command = c.command;
        for (std::string& argument : command)
            if (argument == kImage)
                argument = ImagePath().string();
        return command;
    }

    fs::path ImagePath() const {
        const fs::path path = dir.Path() / "update.bin";
        if (!fs::exists(path)) {
            const std::vector<std::uint8_t> image = MakeFirmwareImage(5 * 256 + 100, {2, 3, 4});
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(image.data()),
                       static_cast<std::streamsize>(image.size()));
        }
        return path;
    }

    TempDir dir;
};

const RecordCase kRecordCases[] = {
    {"info", {"info"}, "", 0, ""},
    {"info, a read that fails", {"info"}, "fail_read=3", 1, ""},
    {"set-address", {"set-address", "QX777"}, "", 0, "Address succesfully changed to QX777!"},
    {"set-capacity", {"set-capacity", "1500"}, "", 0, ""},
    {"flash", {"flash", kImage}, "", 0, "Writing flash memory finished successfully."},
    // Five reads of Connect, the write-enable, the erase and two pages are taken.
    {"flash, a page that fails",
     {"flash", kImage},
     "unplug_after=9",
     1,
     "ERROR! Failed to write flash page number"},
};

TEST_F(CliRecordE2E, AReplayedRecordGivesTheSameRunByteForByte) {
    for (const RecordCase& c : kRecordCases) {
        SCOPED_TRACE(c.name);
        const fs::path first = dir.Path() / "first.jsonl";
        const fs::path second = dir.Path() / "second.jsonl";
        std::vector<std::string> arguments = {"--record", first.string()};
        const std::vector<std::string> command = Command(c);
        arguments.insert(arguments.end(), command.begin(), command.end());

        Shown recorded{};
        {
            SimulatorOptions options;
            options.faults = c.faults;
            const SimulatedKeyboard keyboard(options);
            recorded = ShownBy(RunOn(keyboard, arguments), keyboard.MountPoint());
        }
        EXPECT_EQ(recorded.exitStatus, c.exitStatus) << recorded;
        EXPECT_NE(recorded.err.find(c.faultLine), std::string::npos) << recorded;

        arguments[1] = second.string();
        const SimulatedKeyboard replay(Replaying(first));
        const Shown replayed = ShownBy(RunOn(replay, arguments), replay.MountPoint());
        EXPECT_EQ(replayed, recorded) << "recorded:\n" << recorded << "\nreplayed:\n" << replayed;
        EXPECT_FALSE(ReplayStopped(replay)) << SimulatorLog(replay);
        EXPECT_EQ(Exchanges(second), Exchanges(first));
    }
}

TEST_F(CliRecordE2E, TheFileLevelSimulatorReplaysToo) {
    const fs::path record = dir.Path() / "info.jsonl";
    Shown recorded{};
    {
        const SimulatedKeyboard keyboard;
        recorded =
            ShownBy(RunOn(keyboard, {"--record", record.string(), "info"}), keyboard.MountPoint());
    }
    ASSERT_EQ(recorded.exitStatus, 0) << recorded;
    const SimulatedKeyboard replay(Replaying(record, {"--file-level"}));
    EXPECT_EQ(ShownBy(RunOn(replay, {"info"}), replay.MountPoint()), recorded);
    EXPECT_FALSE(ReplayStopped(replay)) << SimulatorLog(replay);
}

TEST_F(CliRecordE2E, ARecordThatCannotBeWrittenStopsTheRunBeforeAnythingIsSent) {
    const SimulatedKeyboard keyboard;
    const ToolRun run =
        RunOn(keyboard, {"--record", (dir.Path() / "missing" / "r.jsonl").string(), "info"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find("Cannot write the record"), std::string::npos) << run.err;
    EXPECT_TRUE(keyboard.Trace().empty());
}

TEST_F(CliRecordE2E, PagesAreNamedByTheirDigestUnlessWholePagesAreAsked) {
    const fs::path digests = dir.Path() / "digests.jsonl";
    const fs::path whole = dir.Path() / "whole.jsonl";
    // A keyboard each: the first flash changes the version the second would read.
    {
        const SimulatedKeyboard keyboard;
        ASSERT_EQ(RunOn(keyboard, {"--record", whole.string(), "--record-pages", "flash",
                                   ImagePath().string()})
                      .exitStatus,
                  0);
    }
    const SimulatedKeyboard keyboard;
    ASSERT_EQ(
        RunOn(keyboard, {"--record", digests.string(), "flash", ImagePath().string()}).exitStatus,
        0);

    const nlohmann::json header = RecordLines(digests).front();
    EXPECT_EQ(header["format"], "kesta-keyboard-record");
    EXPECT_EQ(header["version"], 1);
    EXPECT_EQ(header["volume"]["label"], kKeyboardVolumeLabel);
    EXPECT_EQ(header["volume"]["mount_point"], keyboard.MountPoint().string());
    EXPECT_EQ(header["volume"]["device"], keyboard.LoopDevice());
    EXPECT_EQ(header["mailbox_size"], 4096);

    // Six pages, each once: by number and digest in one record, whole in the other.
    const std::vector<nlohmann::json> byDigest = Exchanges(digests);
    const std::vector<nlohmann::json> byBlock = Exchanges(whole);
    ASSERT_EQ(byDigest.size(), byBlock.size());
    int pages = 0;
    for (std::size_t k = 0; k < byDigest.size(); ++k) {
        if (!byDigest[k].contains("page")) {
            EXPECT_EQ(byDigest[k], byBlock[k]);
            continue;
        }
        ++pages;
        EXPECT_FALSE(byDigest[k].contains("block"));
        const std::string block = byBlock[k]["block"];
        EXPECT_EQ(block.substr(0, 4), "0700");
        const std::string data = block.substr(8, 2 * kPageSize);
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i < data.size(); i += 2)
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(data.substr(i, 2), nullptr, 16)));
        EXPECT_EQ(byDigest[k]["sha256"], HexText(Sha256(bytes)));
        EXPECT_EQ(byDigest[k]["page"],
                  std::stoi(block.substr(6, 2) + block.substr(4, 2), nullptr, 16));
    }
    EXPECT_EQ(pages, 6);
}

} // namespace
