// SPDX-License-Identifier: MIT
// The window records a session through KESTA_KEYBOARD_RECORD, the way its start-up
// reads it: the blocks of Connect, as the keyboard received and answered them.
#include "MainWindowAtTheKeyboard.h"
#include "TempDir.h"
#include "WindowProbe.h"
#include "device/SessionRecord.h"
#include "protocol/Sha256.h"
#include "res/resource.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using RecordE2ETest = MainWindowAtTheKeyboard;

// The file's lines without their line ends; a final newline adds no empty line. A file that cannot
// be opened gives an empty list, which then fails the caller's count.
std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(RecordE2ETest, TheVariableRecordsWhatConnectExchanges) {
    const TempDir dir;
    const std::filesystem::path record = dir.Path() / "window.jsonl";
    ::setenv(kRecordVariable, record.c_str(), 1);
    // The result is empty on success and holds the reason on failure. The variable is unset before
    // the assertion, which may leave the test, so that it does not reach later tests in this
    // process.
    const std::optional<std::string> unwritable =
        StartSessionRecordFromEnvironment("KestaKeyboardUpdate");
    ::unsetenv(kRecordVariable);
    ASSERT_FALSE(unwritable) << *unwritable;

    // Clears what the keyboard traced earlier, so that trace and record both begin with Connect.
    Keyboard().ClearTrace();
    Click(dlg, IDC_CONNECT);
    StopSessionRecord();

    // The header, then each access of the keyboard's trace, in order.
    const std::vector<std::string> lines = Lines(record);
    const std::vector<TraceRecord> trace = Keyboard().Trace();
    // Asserted, because the loop below indexes lines by the trace: three accesses need four lines,
    // the header included.
    ASSERT_EQ(lines.size(), trace.size() + 1);
    EXPECT_TRUE(lines[0].starts_with(
        R"({"format": "kesta-keyboard-record", "version": 1, "program": "KestaKeyboardUpdate )"))
        << lines[0];
    EXPECT_NE(lines[0].find(R"("label": "VUZODEVODOZ")"), std::string::npos) << lines[0];
    for (std::size_t k = 0; k < trace.size(); ++k) {
        const char* op = trace[k].kind == TraceKind::write ? "write" : "read";
        EXPECT_NE(lines[k + 1].find(std::string(R"("op": ")") + op + R"(", "ok": true)"),
                  std::string::npos)
            << lines[k + 1];
        EXPECT_NE(lines[k + 1].find(R"("block": ")" + HexText(trace[k].block.bytes) + '"'),
                  std::string::npos)
            << "line " << k + 2;
    }
}

TEST_F(RecordE2ETest, AnUnwritableRecordIsRefusedWithTheSystemsReason) {
    const TempDir dir;
    // The directory "missing" is never created, so opening the record inside it fails.
    const std::filesystem::path record = dir.Path() / "missing" / "window.jsonl";
    ::setenv(kRecordVariable, record.c_str(), 1);
    const std::optional<std::string> unwritable =
        StartSessionRecordFromEnvironment("KestaKeyboardUpdate");
    ::unsetenv(kRecordVariable);
    ASSERT_TRUE(unwritable);
    EXPECT_EQ(*unwritable,
              "Cannot write the record " + record.string() + ": No such file or directory");
}

} // namespace
