// SPDX-License-Identifier: MIT
// kesta-keyboard doctor against the simulated keyboard as a real labelled volume, each
// case with a keyboard of its own that goes wrong in one way: doctor names the cause in
// its check, and ends with the status `info` would have ended with.
#include "CliTestSupport.h"
#include "ExpectedBlocks.h"
#include "TempDir.h"

#include <functional>
#include <memory>
#include <optional>

namespace {

// Runs a command to its end and fails the test when it does not succeed.
void RunOrFail(const std::vector<std::string>& command) {
    ChildProcess process(
        command,
        {.input = ChildStream::null, .output = ChildStream::piped, .errors = ChildStream::piped});
    const ChildRun run = process.Wait();
    ASSERT_EQ(run.exitStatus, 0) << command.front() << ": " << run.err;
}

// The keyboard's volume mounted at a directory of the test's own, as a desktop might
// mount a stick; unmounted before the directory goes.
class MountedAt {
public:
    MountedAt(const std::string& device, const std::filesystem::path& directory)
        : m_directory(directory) {
        RunOrFail({"mount", device, directory.string()});
    }
    ~MountedAt() {
        ChildProcess({"umount", m_directory.string()},
                     {.input = ChildStream::null, .output = ChildStream::null})
            .Wait();
    }
    MountedAt(const MountedAt&) = delete;
    MountedAt& operator=(const MountedAt&) = delete;

private:
    std::filesystem::path m_directory;
};

// What a case did to the keyboard, undone when the case ends, before the keyboard goes.
struct Mishap {
    std::optional<TempDir> directory;
    std::optional<MountedAt> mount;
    std::optional<ChildProcess> holder;
    // What the cause's check is to say besides the case's text, when only the mishap
    // knows it.
    std::string alsoFound;
};

void Nothing(const SimulatedKeyboard&, Mishap&) {}

void RemountReadOnly(const SimulatedKeyboard& keyboard, Mishap&) {
    RunOrFail({"mount", "-o", "remount,ro", keyboard.MountPoint().string()});
}

// Another program takes the mailbox's lock as the tool takes it (flock) and keeps it,
// once it has told its process id.
void HoldTheMailbox(const SimulatedKeyboard& keyboard, Mishap& mishap) {
    mishap.holder.emplace(std::vector<std::string>{"python3", "-c",
                                                   "import fcntl, os, sys, time\n"
                                                   "mailbox = open(sys.argv[1], 'rb')\n"
                                                   "fcntl.flock(mailbox, fcntl.LOCK_EX)\n"
                                                   "print(os.getpid(), flush=True)\n"
                                                   "time.sleep(600)\n",
                                                   keyboard.MailboxPath()},
                          ChildOptions{.input = ChildStream::null, .output = ChildStream::piped});
    const std::string pid = mishap.holder->ReadLine();
    ASSERT_FALSE(pid.empty());
    mishap.alsoFound = "process " + pid + " (python3)";
}

void Unplug(const SimulatedKeyboard& keyboard, Mishap&) {
    keyboard.SetFaults("unplug_after=0\n");
}

// The keyboard's volume labelled otherwise, mounted where a desktop would mount it.
void RelabelAndMount(const SimulatedKeyboard& keyboard, Mishap& mishap, const std::string& label) {
    RunOrFail({"e2label", keyboard.LoopDevice(), label});
    mishap.directory.emplace();
    mishap.mount.emplace(keyboard.LoopDevice(), mishap.directory->Path());
}

void LabelInLowerCase(const SimulatedKeyboard& keyboard, Mishap& mishap) {
    RelabelAndMount(keyboard, mishap, "vuzodevodoz");
}

struct DoctorCase {
    const char* name;
    std::vector<std::string> simUpOptions;
    std::function<void(const SimulatedKeyboard&, Mishap&)> mishap;
    int exitStatus;
    // The check that names the cause, whether it passed and a part of what it found.
    const char* check;
    bool ok;
    const char* found;
};

void PrintTo(const DoctorCase& doctorCase, std::ostream* out) {
    *out << doctorCase.name;
}

// The check of that name; fails the test when doctor printed none.
nlohmann::json CheckNamed(const nlohmann::json& output, const std::string& name) {
    for (const nlohmann::json& check : output["checks"])
        if (check["check"] == name)
            return check;
    ADD_FAILURE() << "no check \"" << name << "\" in " << output.dump(2);
    return nlohmann::json::object();
}

class DoctorTest : public NeedsSimulator, public ::testing::WithParamInterface<DoctorCase> {};

TEST_P(DoctorTest, NamesTheCause) {
    const DoctorCase& doctorCase = GetParam();
    SimulatorOptions options;
    options.extraArguments = doctorCase.simUpOptions;
    SimulatedKeyboard keyboard(options);
    Mishap mishap;
    doctorCase.mishap(keyboard, mishap);
    ASSERT_FALSE(HasFailure());

    const ToolRun run = RunTool({"doctor", "--json", "--quiet"});

    EXPECT_EQ(run.exitStatus, doctorCase.exitStatus) << run.out << run.err;
    const nlohmann::json output = JsonOutput(run);
    EXPECT_EQ(output.size(), 2u) << "only \"checks\" and \"keyboard\": " << output.dump(2);
    for (const nlohmann::json& check : output["checks"]) {
        EXPECT_EQ(check.size(), 4u) << check;
        // A hint says what to do about what is wrong.
        EXPECT_EQ(check["hint"].is_null(), check["ok"].get<bool>()) << check;
    }
    const nlohmann::json cause = CheckNamed(output, doctorCase.check);
    EXPECT_EQ(cause["ok"], doctorCase.ok) << cause;
    EXPECT_NE(cause.value("found", "").find(doctorCase.found), std::string::npos) << cause;
    EXPECT_NE(cause.value("found", "").find(mishap.alsoFound), std::string::npos) << cause;
    // Doctor reads, it never changes: a refresh's blocks where it got that far.
    const std::vector<CommandBlock> received = keyboard.ReceivedBlocks();
    if (!received.empty()) {
        EXPECT_EQ(received, RefreshBlocks({}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoctorTest,
    ::testing::Values(
        DoctorCase{"Answers", {}, Nothing, 0, "keyboard", true, "answered the five read commands"},
        // No volume: the file-level keyboard serves its mailbox without a block device.
        DoctorCase{"NoLabelledVolume",
                   {"--file-level"},
                   Nothing,
                   3,
                   "label",
                   false,
                   "no block device carries the label VUZODEVODOZ"},
        DoctorCase{"NotMounted", {"--no-mount"}, Nothing, 3, "mount", false, "is not mounted"},
        DoctorCase{"ReadOnlyMount", {}, RemountReadOnly, 4, "mount", false, "mounted read-only at"},
        DoctorCase{"NearMissLabel",
                   {"--no-mount"},
                   LabelInLowerCase,
                   3,
                   "near-miss label",
                   false,
                   "is labelled \"vuzodevodoz\": the keyboard's label in another case"},
        DoctorCase{"HeldByAnotherProcess",
                   {},
                   HoldTheMailbox,
                   4,
                   "lock",
                   false,
                   "held by another program: process "},
        DoctorCase{"ShortMailbox",
                   {"--mailbox-size", "100"},
                   Nothing,
                   0,
                   "mailbox",
                   false,
                   "VARARIVE.SYS: 100 bytes"},
        DoctorCase{"DoesNotAnswer",
                   {},
                   Unplug,
                   1,
                   "keyboard",
                   false,
                   "answered 0 of the five read commands"}),
    [](const auto& info) { return std::string(info.param.name); });

// A label is the volume's to choose: one with a terminal's escape sequence in it is
// printed escaped, and backslashes (Windows paths) as they are.
TEST_F(NeedsSimulator, DoctorPrintsALabelsControlCharactersEscaped) {
    SimulatorOptions options;
    options.extraArguments = {"--no-mount"};
    SimulatedKeyboard keyboard(options);
    Mishap mishap;
    RelabelAndMount(keyboard, mishap, "\x1b[2J\\KB");
    ASSERT_FALSE(HasFailure());

    const ToolRun run = RunTool({"doctor", "--quiet"});

    EXPECT_EQ(run.exitStatus, 3);
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("on a volume labelled \"\\x1B[2J\\KB\""), std::string::npos) << run.out;
}

class DoctorNoExchangeTest : public CliE2ETest {};

TEST_F(DoctorNoExchangeTest, SendsNothingAndStillOpensTheMailbox) {
    const ToolRun run = RunTool({"doctor", "--no-exchange", "--json"});

    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    const nlohmann::json output = JsonOutput(run);
    EXPECT_EQ(output["keyboard"], nullptr);
    EXPECT_EQ(CheckNamed(output, "lock")["ok"], true) << output.dump(2);
    EXPECT_EQ(CheckNamed(output, "keyboard")["found"], "not asked: nothing was sent");
    // Not a single access of the mailbox sector, read or write.
    EXPECT_TRUE(Keyboard().Trace().empty());
    EXPECT_EQ(LoggedMessages(run.err), std::vector<std::string>{});
}

// The text form: one line per check, "ok" or "FAIL", its name, what it found, its hint.
TEST_F(DoctorNoExchangeTest, PrintsOneLinePerCheck) {
    const nlohmann::json output = JsonOutput(RunTool({"doctor", "--no-exchange", "--json"}));

    const ToolRun run = RunTool({"doctor", "--no-exchange"});

    EXPECT_EQ(run.exitStatus, 0) << run.err;
    std::string expected;
    for (const nlohmann::json& check : output["checks"]) {
        expected += std::string(check["ok"] ? "ok  " : "FAIL") + "  " +
                    check["check"].get<std::string>() + ": " + check["found"].get<std::string>();
        if (!check["hint"].is_null())
            expected += " Hint: " + check["hint"].get<std::string>();
        expected += '\n';
    }
    EXPECT_EQ(run.out, expected);
}

TEST_F(DoctorNoExchangeTest, TakesNoMountPoint) {
    const ToolRun run = RunOnKeyboard({"doctor"});

    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find("--drive does not apply to doctor"), std::string::npos) << run.err;
    EXPECT_TRUE(Keyboard().Trace().empty());
}

} // namespace
