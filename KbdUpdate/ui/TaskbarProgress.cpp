// SPDX-License-Identifier: MIT
#include "ui/TaskbarProgress.h"

// Sends the launcher entry partial updates; m_failed lets UserActed withdraw the urgency just once
// after a failed run.
TaskbarProgress::TaskbarProgress() : m_entry(KESTA_APP_ID ".desktop") {}

void TaskbarProgress::Show(int percent) {
    // Dividing by 100.0 keeps the fraction: 37 gives 0.37.
    m_entry.Send({.progress = percent / 100.0, .progressVisible = true});
}

void TaskbarProgress::End(bool failed) {
    m_entry.Send({.progressVisible = false, .urgent = failed ? std::optional(true) : std::nullopt});
    m_failed = failed;
}

void TaskbarProgress::UserActed() {
    if (!m_failed)
        return;
    m_entry.Send({.urgent = false});
    m_failed = false;
}
