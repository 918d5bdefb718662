// SPDX-License-Identifier: MIT
// What logind (the mock on the private bus) says it holds.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct Inhibitor {
    std::string what;
    std::string who;
    std::string why;
    std::string mode;
    bool operator==(const Inhibitor&) const = default;
};
void PrintTo(const Inhibitor& inhibitor, std::ostream* out);

// logind's ListInhibitors. Throws std::runtime_error when logind does not answer.
std::vector<Inhibitor> ListInhibitors();

// ListInhibitors once logind has caught up with locks dropped before the call: asked
// again for up to five seconds while it still lists some. logind learns of a drop
// from the hang-up of the lock's pipe, in its own time. Waiting cannot hide a lock
// that is still held: the list then stays as it is, and is returned so.
std::vector<Inhibitor> ListInhibitorsOnceDropsAreSeen();
