// SPDX-License-Identifier: MIT
// How the keyboard operations tell the user what happens. The operations call it in
// the order the user is to see things; a front end shows each call as it comes (the
// window paints, the command-line tool prints) and adds nothing of its own between.
#pragma once

#include "protocol/FirmwareModules.h"

#include <cstdint>
#include <string>

enum class BoxKind {
    refusal,    // caption "Error": an entry refused before anything was sent
    failure,    // caption "Error!": an exchange with the keyboard failed
    noKeyboard, // no keyboard volume is mounted; the caption is the program's name
};

struct PageProgress {
    int percent; // the bar, 0 to 100
    std::uint32_t pagesWritten;
    std::uint32_t pageCount;
};

class OperationReport {
public:
    virtual ~OperationReport() = default;

    // One line of the activity log, 8-bit text without its time stamp.
    virtual void Log(const std::string& message) = 0;
    // A message box; returns once the user has closed it. The caption is empty for
    // BoxKind::noKeyboard, whose caption the front end names.
    virtual void Box(BoxKind kind, const std::string& caption, const std::string& text) = 0;
    // What an information field shows now; empty clears it. 8-bit text.
    virtual void ShowField(InfoField field, const std::string& text) = 0;
    // The mailbox was opened (true) or closed (false).
    virtual void ConnectionChanged(bool connected) = 0;

    // A firmware update from its write-enable to its closing refresh; Connect and
    // Disconnect wait meanwhile.
    virtual void FirmwareWriting(bool writing) = 0;
    // The page writes: started once, a progress after every page written, ended once
    // (also after a failed page).
    virtual void PagesStarted(std::uint32_t pageCount) = 0;
    virtual void PageWritten(const PageProgress& progress) = 0;
    virtual void PagesEnded() = 0;
};
