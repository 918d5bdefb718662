// SPDX-License-Identifier: MIT
// Everything between "the keyboard is plugged in" and "the keyboard answers", checked
// in that order and told as findings, for a user whose keyboard is not found. Sends
// only the five read commands of a refresh, and those only when asked to; never a
// block that changes the keyboard.
#pragma once

#include "core/DeviceInfo.h"
#include "device/DiagnosisCheck.h"

#include <optional>
#include <string>
#include <vector>

class OperationReport;

struct Diagnosis {
    // How far the road went, as Connect and a refresh would have found it.
    enum Verdict {
        answered,           // the mailbox opened and every value was read (or nothing asked)
        noKeyboard,         // no mounted volume with the keyboard's label
        mailboxUnavailable, // found, but its mailbox does not open as Connect opens it
        noAnswer,           // opened, but a value could not be read
    } verdict = noKeyboard;
    std::vector<DiagnosisCheck> checks;
    // What the five read commands brought, when they were sent.
    std::optional<DeviceInfoRead> keyboard;
    // The keyboard volume's root path, as Connect would take it; "" when none.
    std::string rootPath;
};

// exchange: whether to send the five read commands. When they are sent, the mailbox
// is opened and closed as Connect and Disconnect do, and the report gets what they
// report ("Connected.", the fields, "Disconnected."); otherwise it gets nothing.
Diagnosis Diagnose(bool exchange, OperationReport& report);
