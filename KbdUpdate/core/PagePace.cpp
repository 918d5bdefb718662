// SPDX-License-Identifier: MIT
#include "core/PagePace.h"

// Weighs each page's count and the time since the last redraw and the last events: 50 ms after a
// redraw only events are due, at 100 ms both.
PagePace::Due PagePace::AfterPage(const PageProgress& progress, std::chrono::milliseconds now) {
    const bool first = !m_started;
    const bool last = progress.pagesWritten == progress.pageCount;
    Due due{};
    due.redraw = first || last || now - m_redrawnAt >= kRedrawInterval;
    due.events = due.redraw || now - m_eventsAt >= kEventsInterval;
    m_started = true;
    if (due.redraw)
        m_redrawnAt = now;
    if (due.events)
        m_eventsAt = now;
    return due;
}
