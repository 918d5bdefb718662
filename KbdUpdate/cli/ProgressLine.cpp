// SPDX-License-Identifier: MIT
#include "cli/ProgressLine.h"

#include <chrono>

// Keeps a page counter on one terminal line. Show redraws it when m_pace allows, and m_open
// records that the line has no newline yet, so Break must run before other text goes to the same
// terminal.
ProgressLine::ProgressLine(std::FILE* stream, bool enabled)
    : m_stream(stream), m_enabled(enabled) {}

void ProgressLine::Show(const PageProgress& progress) {
    if (!m_enabled)
        return;
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    if (!m_pace.AfterPage(progress, now).redraw)
        return;
    // The carriage return overwrites the previous drawing; the padded percentage keeps "  7%" and
    // "100%" equally wide.
    std::fprintf(m_stream, "\r%3d%%  page %u of %u", progress.percent, progress.pagesWritten,
                 progress.pageCount);
    std::fflush(m_stream);
    m_open = true;
}

void ProgressLine::Break() {
    // Whatever comes next starts a line of its own, shown at once.
    m_pace.Restart();
    if (!m_open)
        return;
    std::fputc('\n', m_stream);
    std::fflush(m_stream);
    m_open = false;
}
