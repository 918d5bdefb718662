// SPDX-License-Identifier: MIT
// The pace of a front end between the page writes of a firmware update: when it brings
// its progress display up to date, and when it lets its windows take their messages.
// Every front end asks the same rule, so the window on either system and the
// command-line tool's progress line move alike.
#pragma once

#include "core/OperationReport.h"

#include <chrono>

class PagePace {
public:
    // A display brought up to date after each of 65,535 pages would slow the writing
    // down: drawing a bar once takes as long as writing some fifteen pages to a quick
    // keyboard. Ten times a second still moves a bar or a page count smoothly; a new
    // percent waits for it like the page count does.
    static constexpr std::chrono::milliseconds kRedrawInterval{100};
    // Often enough for windows that only wait to stay painted and to answer the system,
    // a session end among its questions. Every look at the messages is a trip to the
    // window system, which would hold up a quick keyboard after every page.
    static constexpr std::chrono::milliseconds kEventsInterval{50};

    struct Due {
        bool redraw; // the display shows this page's progress now
        bool events; // the windows take the messages waiting for them now
    };

    // After each page written. `now` is read from one steady clock for the whole run.
    // The first page of a run shows at once, the last one always: the display ends on
    // the whole count, and a redraw lets the windows take their messages too, so that
    // what was drawn reaches the screen.
    Due AfterPage(const PageProgress& progress, std::chrono::milliseconds now);
    // The next page is a run's first again.
    void Restart() { m_started = false; }

private:
    bool m_started = false;
    std::chrono::milliseconds m_redrawnAt{};
    std::chrono::milliseconds m_eventsAt{};
};
