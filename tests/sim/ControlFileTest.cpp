// SPDX-License-Identifier: MIT
#include "ControlFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Replaces the file the way the fixture and the README say to: write, then rename.
void Replace(const std::filesystem::path& path, const std::string& text) {
    auto temporary = path;
    temporary += ".new";
    std::ofstream(temporary) << text;
    std::filesystem::rename(temporary, path);
}

} // namespace

TEST(ControlFile, ReportsEachReplacementOnce) {
    TempDir dir;
    const auto path = dir / "control";
    ControlFile control(path);

    const auto missing = control.Poll();
    ASSERT_TRUE(missing) << "the first look counts as a change";
    EXPECT_FALSE(missing->unplugAfterBlocks);
    EXPECT_FALSE(control.Poll());

    Replace(path, "unplug_after=2\n");
    const auto first = control.Poll();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->unplugAfterBlocks, 2u);
    EXPECT_FALSE(control.Poll());

    // The same text written again still restarts the counting.
    Replace(path, "unplug_after=2\n");
    EXPECT_TRUE(control.Poll());

    Replace(path, "unplug_after=two\n");
    EXPECT_FALSE(control.Poll()) << "a file that does not parse changes nothing";
    EXPECT_FALSE(control.Poll());

    std::filesystem::remove(path);
    const auto removed = control.Poll();
    ASSERT_TRUE(removed);
    EXPECT_FALSE(removed->unplugAfterBlocks);
}

namespace {

// Valid faults, so that a control file read through anything but a regular file would
// visibly take effect, and a word that must never reach the log.
constexpr char kValidText[] = "unplug_after=2\n# SECRET-WORD\n";

struct RefusedCase {
    const char* name;
    // Puts something other than a regular file at path; other is a scratch path.
    std::function<void(const std::filesystem::path& path, const std::filesystem::path& other)>
        prepare;
};

const RefusedCase kRefusedCases[] = {
    {"LinkToAFile",
     [](const auto& path, const auto& other) {
         std::ofstream(other) << kValidText;
         std::filesystem::create_symlink(other, path);
     }},
    {"Fifo", [](const auto& path, const auto&) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    {"Directory", [](const auto& path, const auto&) { std::filesystem::create_directory(path); }},
};

void PrintTo(const RefusedCase& refused, std::ostream* out) {
    *out << refused.name;
}

class ControlFileRefuses : public ::testing::TestWithParam<RefusedCase> {};

} // namespace

// The simulator runs as root; the file may belong to a test user who can put a link to
// any file, or a FIFO that would block the simulator, in its place.
TEST_P(ControlFileRefuses, AnythingButARegularFile) {
    TempDir dir;
    const auto path = dir / "control";
    GetParam().prepare(path, dir / "elsewhere");
    ControlFile control(path);

    testing::internal::CaptureStderr();
    auto polled = std::async(std::launch::async, [&control] { return control.Poll(); });
    if (polled.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Give the blocked open a writer so that the test can end.
        ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
        polled.wait();
        testing::internal::GetCapturedStderr();
        FAIL() << "Poll() waits for a writer";
    }
    const auto faults = polled.get();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(faults) << "faults taken from something that is not a regular file";
    EXPECT_NE(log.find(path.string()), std::string::npos) << log;
    EXPECT_EQ(log.find("SECRET-WORD"), std::string::npos) << log;

    // A regular file put in its place later is taken.
    std::filesystem::remove(path);
    Replace(path, "unplug_after=3\n");
    const auto replaced = control.Poll();
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->unplugAfterBlocks, 3u);
}

INSTANTIATE_TEST_SUITE_P(, ControlFileRefuses, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ControlFile, NeverQuotesTheFileInItsLog) {
    TempDir dir;
    const auto path = dir / "control";
    Replace(path, "unplug_after=2\nSECRET-WORD\n");
    ControlFile control(path);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(control.Poll());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(path.string()), std::string::npos) << "the refusal is reported: " << log;
    EXPECT_EQ(log.find("SECRET-WORD"), std::string::npos) << log;
}
