// SPDX-License-Identifier: MIT
#include "CliTestSupport.h"

#include "ExpectedBlocks.h"

#include <algorithm>
#include <regex>
#include <sstream>

namespace {

// Matches a whole line only: "09:05:07: Connected." yields the groups "09", "05", "07" and
// "Connected.".
const std::regex kStampedLine(R"(^(\d\d):(\d\d):(\d\d): (.*)$)");

// The pattern takes any two digits, so the ranges are checked here: 24:00:00 matches it but fails.
// A second of 60 passes, as in a leap second.
bool IsStamp(const std::smatch& match) {
    return std::stoi(match[1]) < 24 && std::stoi(match[2]) < 60 && std::stoi(match[3]) < 61;
}

} // namespace

std::vector<std::string> LoggedMessages(const std::string& err) {
    std::vector<std::string> messages;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, kStampedLine))
            continue;
        EXPECT_TRUE(IsStamp(match)) << line;
        messages.push_back(match[4]);
    }
    return messages;
}

std::vector<std::string> LoggedMessages(const nlohmann::json& log) {
    std::vector<std::string> messages;
    for (const auto& entry : log) {
        const std::string line = entry.get<std::string>();
        std::smatch match;
        // Each entry of the array must be a stamped line, so one that doesn't match fails the test
        // instead of being passed over as on stderr.
        if (!std::regex_match(line, match, kStampedLine) || !IsStamp(match)) {
            ADD_FAILURE() << "log line without its time stamp: " << line;
            continue;
        }
        messages.push_back(match[4]);
    }
    return messages;
}

nlohmann::json JsonOutput(const ToolRun& run) {
    try {
        // parse also throws on text after the first value, so a second object on stdout ends in
        // the handler below.
        const nlohmann::json json = nlohmann::json::parse(run.out);
        EXPECT_TRUE(json.is_object()) << run.out;
        return json;
    } catch (const nlohmann::json::parse_error& error) {
        ADD_FAILURE() << "stdout is not one JSON object (" << error.what() << "):\n" << run.out;
        return nlohmann::json::object();
    }
}

void ExpectBlocks(const std::vector<CommandBlock>& received,
                  const std::vector<CommandBlock>& expected) {
    EXPECT_EQ(received.size(), expected.size());
    // A size mismatch doesn't stop the comparison: with 3 blocks received and 5 expected, blocks 0
    // to 2 are still compared.
    const std::size_t common = std::min(received.size(), expected.size());
    for (std::size_t k = 0; k < common; ++k)
        if (received[k].bytes != expected[k].bytes) {
            ADD_FAILURE() << "block " << k << " differs: " << ::testing::PrintToString(received[k])
                          << " instead of " << ::testing::PrintToString(expected[k]);
            return;
        }
}

Address AddressOf(const std::string& text) {
    Address address{};
    // Longer text is cut to the address size; shorter text leaves the remaining bytes zero.
    std::copy_n(text.begin(), std::min(text.size(), address.size()), address.begin());
    return address;
}

CommandBlock SetAddressBlock(const Address& address) {
    CommandBlock block;
    BuildSetAddress(block, address);
    return block;
}

// One unit is 10 mAh: 37 units are printed as 370.
CommandBlock SetCapacityBlock(std::uint8_t units) {
    CommandBlock block;
    BuildSetBatteryCapacity(block, units);
    return block;
}

void CliE2ETest::SetUp() {
    SimulatedKeyboardTest::SetUp();
    // A skip or fatal failure in the base only returns from the base's SetUp, so it has to be
    // checked before the keyboard is used.
    if (!IsSkipped() && !HasFatalFailure())
        Keyboard().ClearTrace();
}

ToolRun CliE2ETest::RunOnKeyboard(std::vector<std::string> arguments) const {
    arguments.insert(arguments.end(), {"--drive", Keyboard().MountPoint().string()});
    return RunTool(arguments);
}

Address CliE2ETest::CurrentAddress() const {
    const ToolRun run = RunOnKeyboard({"info", "--json", "--quiet"});
    // Drops blocks from before this call too, so a test must check its trace first.
    Keyboard().ClearTrace();
    const nlohmann::json json = JsonOutput(run);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const bool read = json.contains("address") && json["address"].is_string();
    EXPECT_TRUE(read) << run.out;
    return AddressOf(read ? json["address"].get<std::string>() : std::string());
}
