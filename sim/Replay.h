// SPDX-License-Identifier: MIT
// The keyboard of a session record: each read is answered with the recorded reply, and
// an exchange fails where the recorded one failed, with the errno of the recorded
// error text. At the first request that differs from the record, the replay stops:
// it says where on standard error, and every later access fails with EIO, so that a
// program that sends something else never runs on as if the keyboard had taken it.
#pragma once

#include "Recording.h"

#include <cstddef>
#include <string>
#include <vector>

struct ReplayAnswer {
    int error = 0;            // 0, or the errno the access fails with
    bool stoppedHere = false; // this access is where the replay stopped
};

class Replay {
public:
    // name is how the messages call the record (its path).
    Replay(std::vector<RecordedExchange> exchanges, std::string name);

    ReplayAnswer Write(const CommandBlock& block);
    ReplayAnswer Read(CommandBlock& reply);

    bool Stopped() const { return m_stopped; }
    // How many exchanges were served as recorded.
    std::size_t Served() const { return m_next; }

private:
    // The next recorded exchange when it is of this kind; otherwise the replay stops.
    const RecordedExchange* Expect(RecordedOp op, const std::string& got);
    ReplayAnswer Stop(const std::string& where, const std::string& why);
    ReplayAnswer Recorded(const RecordedExchange& exchange);

    std::vector<RecordedExchange> m_exchanges;
    std::string m_name;
    std::size_t m_next = 0;
    bool m_stopped = false;
};

// The errno whose text the C library gives as text; EIO for any other text (a record
// made on Windows, say).
int ErrnoFromText(const std::string& text);
