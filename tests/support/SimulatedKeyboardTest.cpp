// SPDX-License-Identifier: MIT
#include "SimulatedKeyboardTest.h"

#include <cstdlib>
#include <string_view>

// Shares one simulator across a suite and turns a failed start into a failure of each test:
// StartSimulator stores the exception's text, and SetUp asserts that it is empty before a test
// body runs.
std::unique_ptr<SimulatedKeyboard> SimulatedKeyboardTest::s_keyboard;
std::string SimulatedKeyboardTest::s_startFailure;

namespace {

bool RunningInCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

} // namespace

void NeedsSimulator::SetUp() {
    const std::string missing = SimulatedKeyboard::MissingPrerequisite();
    if (missing.empty())
        return;
    if (RunningInCi())
        GTEST_FAIL() << missing << " (CI=true: end-to-end tests may not be skipped)";
    GTEST_SKIP() << missing;
}

void SimulatedKeyboardTest::StartSimulator(const SimulatorOptions& options) {
    // Takes down a previous keyboard first; assigning over it would bring the new one up while the
    // old still ran.
    s_keyboard.reset();
    s_startFailure.clear();
    if (!SimulatedKeyboard::MissingPrerequisite().empty())
        return;
    try {
        s_keyboard = std::make_unique<SimulatedKeyboard>(options);
    } catch (const std::exception& error) {
        s_startFailure = error.what();
    }
}

void SimulatedKeyboardTest::TearDownTestSuite() {
    s_keyboard.reset();
}

void SimulatedKeyboardTest::SetUp() {
    NeedsSimulator::SetUp();
    // The skip and fail macros return only from the base SetUp, so its outcome has to be checked
    // here.
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(s_startFailure.empty()) << s_startFailure;
    ASSERT_NE(s_keyboard, nullptr);
}

void SimulatedKeyboardTest::TearDown() {
    if (s_keyboard)
        s_keyboard->SetFaults("");
}
