// SPDX-License-Identifier: MIT
// The line that shows how far the page writes are, rewritten in place (\r) on a
// terminal. Off the terminal, and with --quiet, it shows nothing: a log file would
// otherwise fill with thousands of lines.
#pragma once

#include "core/OperationReport.h"
#include "core/PagePace.h"

#include <cstdio>

class ProgressLine {
public:
    ProgressLine(std::FILE* stream, bool enabled);

    void Show(const PageProgress& progress);
    // Ends the line, so that what is written next starts on a line of its own.
    void Break();

private:
    std::FILE* m_stream;
    bool m_enabled;
    bool m_open = false;
    PagePace m_pace;
};
