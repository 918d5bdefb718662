// SPDX-License-Identifier: MIT
// Keeping the computer awake and running while something must not be cut off halfway,
// such as the flash being written: a computer that sleeps or shuts down between the
// erase and the last page leaves the keyboard without firmware.
#pragma once

#include <memory>
#include <string>

class SleepInhibitor {
public:
    // Asks the platform to keep the computer from sleeping, and where it can from
    // shutting down, until this object goes; why is the reason it may show the user.
    // Where the platform has no service for that, or refuses, nothing is held and
    // nothing is said: staying awake helps, but the work goes on without it. Where it
    // refuses a part, the rest is held.
    SleepInhibitor(const std::string& who, const std::string& why);
    ~SleepInhibitor();
    SleepInhibitor(const SleepInhibitor&) = delete;
    SleepInhibitor& operator=(const SleepInhibitor&) = delete;

private:
    // What the platform hands out for the hold; none when nothing is held.
    struct Hold;
    std::unique_ptr<Hold> m_hold;
};
