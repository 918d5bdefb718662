// SPDX-License-Identifier: MIT
// Reading what a run of kesta-keyboard printed, for the tests against the simulated
// keyboard.
#pragma once

#include "SimulatedKeyboardTest.h"
#include "ToolProcess.h"
#include "protocol/CommandBlock.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// The log lines on stderr without their time stamps. Fails the test when a stamp is
// not "HH:MM:SS: ". Other lines (boxes, the error) are left out.
std::vector<std::string> LoggedMessages(const std::string& err);
// The same for the "log" array of the JSON output.
std::vector<std::string> LoggedMessages(const nlohmann::json& log);

// The single JSON object on stdout; fails the test when stdout is anything else.
nlohmann::json JsonOutput(const ToolRun& run);

// Block for block, naming the first that differs rather than printing thousands.
void ExpectBlocks(const std::vector<CommandBlock>& received,
                  const std::vector<CommandBlock>& expected);

Address AddressOf(const std::string& text);
CommandBlock SetAddressBlock(const Address& address);
CommandBlock SetCapacityBlock(std::uint8_t units);

// A suite against one simulated keyboard, with the tool pointed at it.
class CliE2ETest : public SimulatedKeyboardTest {
protected:
    // Starts each test with an empty trace.
    void SetUp() override;
    // The arguments followed by --drive and the keyboard's mount point.
    ToolRun RunOnKeyboard(std::vector<std::string> arguments) const;
    // The keyboard's address now, read with `info`; the trace is cleared after it.
    Address CurrentAddress() const;
};
