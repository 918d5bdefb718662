// SPDX-License-Identifier: MIT
// Feeds arbitrary entries to the address and the capacity change.
//
// The input bytes are the entry, 8-bit text as the window hands it over. They must
// convert as the C library's decimal conversion does, and both changes run with them
// against a mailbox that takes every block and never answers: each entry must be
// refused with its box and nothing sent, or sent as its bytes, with the success line
// quoting it as typed.
#include "ExpectedBlocks.h"
#include "FuzzCheck.h"
#include "InProcessMailbox.h"
#include "RecordingReport.h"
#include "core/CapacityConversion.h"
#include "core/Changes.h"
#include "core/DeviceInfo.h"
#include "protocol/CommandBlock.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <vector>

namespace {

// Reading the keyboard back finds nothing in every run: the refresh logs these.
const std::vector<std::string> kRefreshFailures = {
    "ERROR! Reading main module version failed!",
    "ERROR! Reading bootloader module version failed!",
    "ERROR! Reading update module version failed!"};

// Takes every block and keeps it; every read finds nothing.
class AcceptingMailbox : public InProcessMailbox {
public:
    std::vector<CommandBlock> written;

    bool Write(const CommandBlock& block) override {
        written.push_back(block);
        return true;
    }
    bool Read(CommandBlock&) override { return false; }
};

// strtoll in the C locale, brought into 32 bits the way the capacity entry is.
std::int32_t ReferenceConversion(const std::string& text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const long long value = strtoll_l(text.c_str(), nullptr, 10, cLocale);
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

using Change = ChangeOutcome (*)(const std::string& entry, OperationReport& report);

struct ChangeRun {
    std::vector<CommandBlock> sent;
    RecordingReport report;
    ChangeOutcome::Result result = ChangeOutcome::done;
};

ChangeRun Run(Change change, const std::string& entry) {
    ChangeRun run;
    AcceptingMailbox mailbox;
    run.result = change(entry, run.report).result;
    run.sent = std::move(mailbox.written);
    return run;
}

void RequireRefused(const ChangeRun& run, const std::string& boxText) {
    Require(run.sent.empty(), "a refused entry sent a block");
    Require(run.report.log.empty(), "a refused entry was logged");
    Require(run.report.seen == std::vector<std::string>{"[Error] " + boxText},
            "a refused entry did not get its box");
    Require(run.report.boxKinds == std::vector<BoxKind>{BoxKind::refusal},
            "a refused entry's box is not a refusal");
    Require(run.result == ChangeOutcome::refused, "a refused entry was not returned as refused");
}

// Write enable, the change's own block, then the five requests of the refresh.
void RequireSent(const ChangeRun& run, const CommandBlock& change,
                 const std::vector<std::string>& log) {
    Require(run.report.boxKinds.empty(), "an accepted entry brought up a message box");
    Require(run.sent == Blocks({{WriteEnableBlock(), change}, RefreshBlocks(g_address)}),
            "an accepted entry was not sent as write enable, its block and the refresh");
    Require(run.report.log == log, "an accepted entry logged other lines");
    Require(run.result == ChangeOutcome::done, "an accepted entry was not returned as done");
}

void CheckAddress(const std::string& entry) {
    const ChangeRun run = Run(ChangeAddress, entry);
    if (entry.size() != kAddressLength) {
        RequireRefused(run, "Required address length: 5 characters!");
        return;
    }
    CommandBlock change{};
    change.bytes[0] = CMD_SET_ADDRESS;
    std::ranges::copy(entry, change.bytes.begin() + 2);
    std::vector<std::string> log{"Address succesfully changed to " + entry + "!"};
    log.insert(log.end(), kRefreshFailures.begin(), kRefreshFailures.end());
    RequireSent(run, change, log);
}

void CheckCapacity(const std::string& entry) {
    const ChangeRun run = Run(ChangeBatteryCapacity, entry);
    const std::int32_t mAh = ReferenceConversion(entry);
    if (mAh < 10 || mAh > 2550) {
        RequireRefused(run, "Required values: 10 - 2550");
        return;
    }
    CommandBlock change{};
    change.bytes[0] = CMD_SET_BATTERY_CAPACITY;
    change.bytes[2] = static_cast<std::uint8_t>(mAh / 10);
    std::vector<std::string> log = kRefreshFailures;
    log.push_back("Battery capacity succesfully changed to " + entry + "!");
    RequireSent(run, change, log);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string entry(reinterpret_cast<const char*>(data), size);
    Require(ParseLeadingInt32(entry) == ReferenceConversion(entry),
            "the capacity conversion differs from the C library's");
    CheckAddress(entry);
    CheckCapacity(entry);
    return 0;
}
