// SPDX-License-Identifier: MIT
// A test suite that shares one simulated keyboard among its tests: brought up before
// the suite's first test, taken down after its last.
//
//   class MyTest : public SimulatedKeyboardTest {};      // the default keyboard
//   class MyOtherTest : public SimulatedKeyboardTest {   // another start-up
//   public:
//       static void SetUpTestSuite() {
//           SimulatorOptions options;
//           options.byLabelLink = true;
//           StartSimulator(options);
//       }
//   };
//
// Where the machine cannot run the simulator (no root, /dev/fuse or loop devices)
// each test is skipped with the reason, except under CI=true: there it fails, so that
// a CI run can never pass without the end-to-end tests.
#pragma once

#include "SimulatedKeyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Only the skip-or-fail rule, for tests that bring up simulators of their own.
class NeedsSimulator : public ::testing::Test {
protected:
    void SetUp() override;
};

class SimulatedKeyboardTest : public NeedsSimulator {
public:
    static void SetUpTestSuite() { StartSimulator(SimulatorOptions{}); }
    static void TearDownTestSuite();

protected:
    static void StartSimulator(const SimulatorOptions& options);
    // Skips or fails the test when the simulator is not up.
    void SetUp() override;
    // Clears faults a test may have left.
    void TearDown() override;

    static SimulatedKeyboard& Keyboard() { return *s_keyboard; }

private:
    static std::unique_ptr<SimulatedKeyboard> s_keyboard;
    static std::string s_startFailure;
};
