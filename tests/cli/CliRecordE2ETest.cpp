// SPDX-License-Identifier: MIT
// kesta-keyboard --record against the simulated keyboard, and the record replayed by
// the simulator: the same command gives the same output, log and exit status, faults
// included; a command that sends something else stops at the first differing block.
// And the records kept in tests/recordings, each replayed to `info`.
#include "CliTestSupport.h"
#include "FirmwareImage.h"
#include "TempDir.h"
#include "device/DriveDiscovery.h"
#include "protocol/Sha256.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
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
    // Nine blocks are taken, the first page among them: the second page fails.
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

const fs::path kRecordings = KESTA_RECORDINGS_DIR;

// The reply a record holds for the first request of this command.
std::optional<std::string> RecordedReply(const fs::path& record, std::uint16_t command) {
    const std::vector<nlohmann::json> exchanges = Exchanges(record);
    for (std::size_t k = 0; k + 1 < exchanges.size(); ++k) {
        const nlohmann::json& request = exchanges[k];
        if (request["op"] != "write" || !request.contains("block") || request["block"].is_null())
            continue;
        const std::string block = request["block"];
        if (std::stoi(block.substr(2, 2) + block.substr(0, 2), nullptr, 16) != command)
            continue;
        if (exchanges[k + 1]["op"] == "read" && exchanges[k + 1]["ok"] == true)
            return exchanges[k + 1]["block"].get<std::string>();
        return std::nullopt;
    }
    return std::nullopt;
}

// A record added to tests/recordings, a real keyboard's above all, is a test by being
// there: `info` reads through it without the replay stopping, and shows the address the
// record's keyboard gave, or fails where the record failed.
TEST_F(CliRecordE2E, InfoRunsAgainstEveryRecordingKept) {
    int records = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kRecordings)) {
        if (entry.path().extension() != ".jsonl")
            continue;
        ++records;
        SCOPED_TRACE(entry.path().filename().string());
        const SimulatedKeyboard replay(Replaying(entry.path()));
        const ToolRun run = RunOn(replay, {"info", "--json"});
        EXPECT_FALSE(ReplayStopped(replay)) << SimulatorLog(replay);

        // The exchanges info went through, as the record has them.
        const std::size_t served = replay.Trace().size();
        const std::vector<nlohmann::json> exchanges = Exchanges(entry.path());
        ASSERT_LE(served, exchanges.size());
        const bool allOk = std::all_of(exchanges.begin(), exchanges.begin() + served,
                                       [](const nlohmann::json& e) { return e["ok"] == true; });
        if (!allOk) {
            EXPECT_EQ(run.exitStatus, 1) << run.err;
            continue;
        }
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const std::optional<std::string> reply = RecordedReply(entry.path(), CMD_GET_ADDRESS);
        ASSERT_TRUE(reply);
        std::string address;
        for (std::size_t i = 0; i < 2 * kAddressLength; i += 2)
            address += static_cast<char>(std::stoi(reply->substr(i, 2), nullptr, 16));
        EXPECT_EQ(JsonOutput(run)["address"], address);
    }
    EXPECT_GT(records, 0) << "no records in " << kRecordings;
}

TEST_F(CliRecordE2E, AnotherVersionInTheRecordChangesWhatInfoShows) {
    const auto mainVersion = [](const fs::path& record) {
        const SimulatedKeyboard replay(Replaying(record));
        const ToolRun run = RunOn(replay, {"info", "--json"});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        return JsonOutput(run)["firmware_version"];
    };
    EXPECT_EQ(mainVersion(kRecordings / "info.jsonl"), "1.0.12");
    // The same record with the main module's reply edited by hand.
    EXPECT_EQ(mainVersion(kRecordings / "info-main-3.1.4.jsonl"), "3.1.4");
}

TEST_F(CliRecordE2E, ACommandThatSendsSomethingElseStopsAtTheFirstDifferingBlock) {
    const fs::path record = kRecordings / "set-address.jsonl";
    const SimulatedKeyboard replay(Replaying(record));
    // The record sets QX777: 'Z' (0x5a) differs from 'Q' (0x51) at byte 2.
    const ToolRun run = RunOn(replay, {"set-address", "ZX777"});
    EXPECT_NE(run.exitStatus, 0) << run.err;

    // Which exchange of the record that is, counted from 1 after the header.
    const std::vector<nlohmann::json> exchanges = Exchanges(record);
    std::size_t exchange = 0;
    while (exchange < exchanges.size() &&
           !exchanges[exchange].value("block", nlohmann::json()).dump().starts_with("\"0200"))
        ++exchange;
    ASSERT_LT(exchange, exchanges.size());
    const std::string log = SimulatorLog(replay);
    EXPECT_NE(log.find("stopped at exchange " + std::to_string(exchange + 1) + " (line " +
                       std::to_string(exchange + 2) + ")"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("first differing byte 2: expected 0x51, got 0x5a"), std::string::npos)
        << log;

    // The trace marks that very block, and nothing is served after it.
    const std::vector<TraceRecord> trace = replay.Trace();
    const auto stop = std::find_if(trace.begin(), trace.end(),
                                   [](const TraceRecord& r) { return r.replayStopped; });
    ASSERT_NE(stop, trace.end());
    EXPECT_EQ(stop - trace.begin(), static_cast<std::ptrdiff_t>(exchange));
    EXPECT_EQ(CodeOf(stop->block), CMD_SET_ADDRESS);
    EXPECT_EQ(stop->block.bytes[2], 'Z');
    for (auto later = stop; later != trace.end(); ++later)
        EXPECT_NE(later->error, 0) << "access " << later->sequence << " was served";
}

} // namespace
