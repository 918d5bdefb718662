// SPDX-License-Identifier: MIT
// A keyboard model behind a MailboxDevice, tracing into a scratch directory.
#pragma once

#include "MailboxDevice.h"
#include "TempDir.h"

struct MailboxHarness {
    TempDir dir;
    KeyboardModel model;
    TraceWriter trace{dir / "trace"};
    MailboxDevice device{model, trace, nullptr};

    std::vector<TraceRecord> Records() const { return ReadTrace(dir / "trace"); }
};

template <typename Build, typename... Args> CommandBlock Make(Build build, Args... args) {
    CommandBlock block;
    build(block, args...);
    return block;
}
