// SPDX-License-Identifier: MIT
// What an operation of the main window sends and what the user is told at each step,
// written down from the failure tables, and what follows from that when the keyboard
// is unplugged before one mailbox access: the log lines and boxes in order, the
// mailbox accesses the keyboard sees, and the information fields read.
#pragma once

#include "Trace.h"
#include "protocol/CommandBlock.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Where the operation goes on after a block could not be written.
enum class AfterFailure {
    next,    // with the next exchange (the refresh: each exchange stands alone)
    stop,    // nowhere: the handler ends
    closing, // with the closing steps (the firmware update's refresh)
};

struct PlannedExchange {
    CommandBlock block;
    // A reading command: its reply is read right after a successful write.
    bool readsReply = false;
    // The information field that a reply read fills (0: none).
    int fieldId = 0;
    // Log lines written on the way to this block.
    std::vector<std::string> before;
    // What the user meets when the write fails: log lines, and boxes written
    // "[caption] text", in order.
    std::vector<std::string> onFailure;
    AfterFailure afterFailure = AfterFailure::stop;
    // Log lines written once the block has gone out (and its reply been read).
    std::vector<std::string> afterSuccess;
};

struct OperationPlan {
    std::vector<PlannedExchange> exchanges;
    // Log lines written when the operation runs to its end.
    std::vector<std::string> atEnd;
    // Index of the first closing exchange, where the fields are emptied first.
    std::optional<std::size_t> closing;
};

// One mailbox access as the keyboard sees it.
struct PlannedAccess {
    TraceKind kind;
    bool fails;
    CommandBlock block; // what was written; not compared for reads
};

struct PlannedOutcome {
    std::vector<std::string> seen;
    std::vector<PlannedAccess> accesses;
    // Fields that a successful read filled, after the last emptying.
    std::set<int> fieldsRead;
    bool fieldsEmptied = false;
};

// The outcome when every mailbox access from the unplugBefore-th on (counting from 0)
// fails, or of a clean run without unplugBefore. A reply read that fails is a device
// error: it ends the handler with the guard's box, given here as seen.
PlannedOutcome PlanOutcome(const OperationPlan& plan, std::optional<std::size_t> unplugBefore,
                           const std::string& guardBox);

// The five exchanges of the information refresh, the address request carrying
// cachedAddress; each failure goes on with the next exchange.
std::vector<PlannedExchange> RefreshExchanges(const Address& cachedAddress);
