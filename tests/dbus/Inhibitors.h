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
