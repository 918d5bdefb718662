// SPDX-License-Identifier: MIT
// --help and --version are answers, not failures: exit status 0 and their text on
// stdout, where `kesta-keyboard --help | less` and scripts look for it.
#include "ToolProcess.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* expected; // a part of the text
};

void PrintTo(const TextCase& text, std::ostream* out) {
    *out << text.name;
}

class HelpAndVersionTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(HelpAndVersionTest, ExitWithSuccessAndTheirTextOnStdout) {
    const ToolRun run = RunTool(GetParam().arguments);

    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find(GetParam().expected), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HelpAndVersionTest,
    ::testing::Values(TextCase{"Help", {"--help"}, "doctor"},
                      TextCase{"ShortHelp", {"-h"}, "set-address"},
                      TextCase{"DoctorHelp", {"doctor", "--help"}, "--no-exchange"},
                      TextCase{"Version", {"--version"}, "kesta-keyboard " KESTA_VERSION "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
