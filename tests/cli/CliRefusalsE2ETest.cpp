// SPDX-License-Identifier: MIT
// What kesta-keyboard refuses before it sends anything: command lines that do not
// parse, entries and images the window refuses too, and mount points that are no
// keyboard volume. The simulated keyboard is up and mounted meanwhile, so a refusal
// that slipped through would reach it.
#include "CliTestSupport.h"
#include "TempDir.h"
#include "core/Changes.h"
#include "device/CFile.h"
#include "protocol/FlashImage.h"

#include <fstream>

namespace {

class CliRefusalsE2E : public CliE2ETest {
protected:
    // A file of this many bytes; sparse, so the largest images cost no disk space.
    std::string ImageOfSize(std::uint64_t size) const {
        const std::filesystem::path path = dir / ("image-" + std::to_string(size) + ".bin");
        std::ofstream{path};
        std::filesystem::resize_file(path, size);
        return path.string();
    }

    // Runs the arguments as they are and with --json; both must end with this status
    // and send nothing. Returns the JSON output.
    nlohmann::json ExpectRefused(const std::vector<std::string>& arguments, int status) const {
        const ToolRun text = RunTool(arguments);
        EXPECT_EQ(text.exitStatus, status) << text.err;
        EXPECT_EQ(text.out, "");
        EXPECT_NE(text.err, "");

        std::vector<std::string> withJson = arguments;
        withJson.insert(withJson.begin(), "--json");
        const ToolRun json = RunTool(withJson);
        EXPECT_EQ(json.exitStatus, status) << json.err;
        EXPECT_TRUE(Keyboard().Trace().empty()) << "blocks sent";
        return JsonOutput(json);
    }

    std::string Drive() const { return Keyboard().MountPoint().string(); }
    // A session record that a refused command line must not even create.
    std::string Record() const { return (dir / "record.jsonl").string(); }

    TempDir dir;
};

struct UsageCase {
    std::string name;
    std::vector<std::string> arguments;
    // A word the message must name, where it is the point.
    std::string named = {};
};

TEST_F(CliRefusalsE2E, CommandLinesThatDoNotParseAreUsageErrors) {
    const std::vector<UsageCase> cases = {
        {"no command", {}},
        {"unknown command", {"bogus"}, "Unknown command: bogus"},
        {"unknown command after an option", {"--drive", Drive(), "frobnicate"}, "frobnicate"},
        {"two commands", {"info", "list"}},
        {"missing argument", {"set-address", "--drive", Drive()}},
        {"missing image", {"flash", "--drive", Drive()}},
        {"extra argument", {"info", "extra", "--drive", Drive()}},
        {"extra value", {"set-capacity", "100", "200", "--drive", Drive()}},
        {"unknown option", {"info", "--nope", "--drive", Drive()}},
        {"unknown short option", {"-x", "info", "--drive", Drive()}},
        {"--drive without value", {"info", "--drive"}},
        {"--drive followed by an option", {"info", "--drive", "--quiet"}},
        {"--drive with list", {"list", "--drive", Drive()}},
        {"--record with list", {"list", "--record", Record()}, "--record does not apply to list"},
        {"--record without value", {"info", "--drive", Drive(), "--record"}},
        {"--record followed by an option",
         {"info", "--record", "--quiet", "--drive", Drive()},
         "needs a file name"},
        {"unknown command after --record", {"--record", Record(), "frobnicate"}, "frobnicate"},
        {"--record-pages without --record",
         {"info", "--record-pages", "--drive", Drive()},
         "--record-pages needs --record"},
    };
    for (const UsageCase& usage : cases) {
        SCOPED_TRACE(usage.name);
        const nlohmann::json json = ExpectRefused(usage.arguments, 2);
        EXPECT_EQ(json["ok"], false);
        EXPECT_EQ(json["error"]["code"], "usage");
        EXPECT_TRUE(json["address"].is_null());
        EXPECT_NE(json["error"]["message"].get<std::string>().find(usage.named), std::string::npos)
            << json["error"]["message"];
        EXPECT_FALSE(std::filesystem::exists(Record()));
    }
}

// Why the image reader cannot open this path, in the system's words.
std::string OpenFailure(const std::string& path) {
    CFile file;
    CFileException error(CFileException::none, 0, {});
    EXPECT_FALSE(file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error));
    return error.Description();
}

struct InputCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string message;
};

TEST_F(CliRefusalsE2E, RefusedEntriesAndImagesAreInvalidInput) {
    const std::string missing = (dir / "missing.bin").string();
    const std::string directory = (dir / ".").string();
    const std::vector<InputCase> cases = {
        {"address of 4 bytes", {"set-address", "QX77"}, kAddressLengthRefusal},
        {"address of 6 bytes", {"set-address", "QX7777"}, kAddressLengthRefusal},
        {"empty address", {"set-address", ""}, kAddressLengthRefusal},
        // Five characters, six bytes.
        {"address of 6 UTF-8 bytes", {"set-address", "\xc3\x84QX77"}, kAddressLengthRefusal},
        {"capacity below 10", {"set-capacity", "9"}, kCapacityRangeRefusal},
        {"capacity above 2550", {"set-capacity", "2551"}, kCapacityRangeRefusal},
        {"capacity without digits", {"set-capacity", "mAh"}, kCapacityRangeRefusal},
        {"capacity beyond 32 bits", {"set-capacity", "99999999999"}, kCapacityRangeRefusal},
        {"negative capacity", {"set-capacity", "-100"}, kCapacityRangeRefusal},
        {"image of 512 bytes", {"flash", ImageOfSize(512)}, ImageSizeError(512)},
        {"image of 1 byte", {"flash", ImageOfSize(1)}, ImageSizeError(1)},
        {"empty image", {"flash", ImageOfSize(0)}, ImageSizeError(0)},
        {"image of 65,536 pages",
         {"flash", ImageOfSize(kMaxImageBytes + 1)},
         ImageSizeError(kMaxImageBytes + 1)},
        {"missing image", {"flash", missing}, OpenFailure(missing)},
        {"directory as image", {"flash", directory}, OpenFailure(directory)},
    };
    for (const InputCase& input : cases) {
        SCOPED_TRACE(input.name);
        std::vector<std::string> arguments = input.arguments;
        arguments.insert(arguments.end(), {"--drive", Drive()});
        const nlohmann::json json = ExpectRefused(arguments, 2);
        EXPECT_EQ(json["error"]["code"], "invalid-input");
        EXPECT_EQ(json["error"]["message"], input.message);
    }
}

TEST_F(CliRefusalsE2E, ImagesAtTheLimitsAreNotRefused) {
    // 513 bytes and 65,535 whole pages pass the checks; an unplugged keyboard then
    // takes nothing, so the run ends as a device error and not as a refusal.
    for (const std::uint64_t size : {std::uint64_t{513}, kMaxImageBytes}) {
        SCOPED_TRACE(size);
        Keyboard().SetFaults("unplug_after_accesses=0\n");
        const ToolRun run = RunTool({"flash", ImageOfSize(size), "--drive", Drive(), "--quiet"});
        EXPECT_EQ(run.exitStatus, 1) << run.err;
    }
}

TEST_F(CliRefusalsE2E, MountPointsThatAreNoKeyboardVolumeAreNoKeyboard) {
    const std::filesystem::path plainDirectory = dir / "keyboard";
    std::filesystem::create_directory(plainDirectory);
    // A mailbox file in a directory that is no mount point does not make it a volume.
    std::ofstream(plainDirectory / "VARARIVE.SYS") << std::string(4096, '\0');

    const std::vector<std::string> drives = {plainDirectory.string(), (dir / "gone").string(), "/"};
    for (const std::string& drive : drives) {
        SCOPED_TRACE(drive);
        const nlohmann::json json = ExpectRefused({"info", "--drive", drive}, 3);
        EXPECT_EQ(json["error"]["code"], "no-keyboard");
        EXPECT_TRUE(json["drive"].is_null() || json["drive"] == drive);
    }
}

} // namespace
