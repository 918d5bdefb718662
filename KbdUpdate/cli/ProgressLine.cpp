// SPDX-License-Identifier: MIT
#include "cli/ProgressLine.h"

namespace {

// Between changes of the percent the page count is rewritten at most this often: a
// terminal redrawn after each of 65,535 pages would slow the writing down.
constexpr std::chrono::milliseconds kRedrawInterval{100};

} // namespace

ProgressLine::ProgressLine(std::FILE* stream, bool enabled)
    : m_stream(stream), m_enabled(enabled) {}

void ProgressLine::Show(const PageProgress& progress) {
    if (!m_enabled)
        return;
    const auto now = std::chrono::steady_clock::now();
    const bool last = progress.pagesWritten == progress.pageCount;
    if (progress.percent == m_shownPercent && !last && now - m_shownAt < kRedrawInterval)
        return;
    std::fprintf(m_stream, "\r%3d%%  page %u of %u", progress.percent, progress.pagesWritten,
                 progress.pageCount);
    std::fflush(m_stream);
    m_open = true;
    m_shownPercent = progress.percent;
    m_shownAt = now;
}

void ProgressLine::Break() {
    if (!m_open)
        return;
    std::fputc('\n', m_stream);
    std::fflush(m_stream);
    m_open = false;
    m_shownPercent = -1;
}
