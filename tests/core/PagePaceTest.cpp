// SPDX-License-Identifier: MIT
// When the progress display is brought up to date and the windows take their messages,
// page after page: the first page, a new percent, the two intervals, the last page.
#include "core/PagePace.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;

// One page written: its progress and when it was reported.
struct Page {
    int percent;
    std::uint32_t pagesWritten;
    std::uint32_t pageCount;
    int atMs;
};

struct PaceRow {
    const char* name;
    // Given to one pace in their order; the expectation is for the last.
    std::vector<Page> pages;
    bool redraw;
    bool events;
};

void PrintTo(const PaceRow& row, std::ostream* out) {
    *out << row.name;
}

PagePace::Due AfterPages(PagePace& pace, const std::vector<Page>& pages) {
    PagePace::Due due{};
    for (const Page& page : pages)
        due = pace.AfterPage({page.percent, page.pagesWritten, page.pageCount},
                             milliseconds(page.atMs));
    return due;
}

class PagePaceRows : public testing::TestWithParam<PaceRow> {};

TEST_P(PagePaceRows, RedrawsAndTakesMessagesWhenItIsTime) {
    PagePace pace;
    const PagePace::Due due = AfterPages(pace, GetParam().pages);
    EXPECT_EQ(due.redraw, GetParam().redraw);
    EXPECT_EQ(due.events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PagePaceRows,
    testing::Values(
        // The first page shows at once, whatever the clock reads.
        PaceRow{"FirstPage", {{0, 1, 65535, 0}}, true, true},
        PaceRow{"FirstPageLateOnTheClock", {{0, 1, 65535, 86'400'000}}, true, true},
        PaceRow{"SamePercentSoonAfter", {{0, 1, 65535, 0}, {0, 2, 65535, 1}}, false, false},
        // A new percent waits for the interval like the page count does.
        PaceRow{"NewPercentSoonAfter", {{0, 1, 200, 0}, {1, 2, 200, 30}}, false, false},
        PaceRow{"NewPercentAfterTheEventsInterval", {{0, 1, 200, 0}, {1, 2, 200, 50}}, false, true},
        PaceRow{"NewPercentAtTheRedrawInterval", {{0, 1, 200, 0}, {1, 2, 200, 100}}, true, true},
        PaceRow{
            "SamePercentAtTheRedrawInterval", {{0, 1, 65535, 0}, {0, 9, 65535, 100}}, true, true},
        PaceRow{"JustBeforeTheEventsInterval", {{0, 1, 65535, 0}, {0, 2, 65535, 49}}, false, false},
        PaceRow{"JustBeforeTheRedrawInterval", {{0, 1, 65535, 0}, {0, 2, 65535, 99}}, false, true},
        // Each interval counts from the last time its own thing was done.
        PaceRow{"EventsIntervalFromTheLastMessages",
                {{0, 1, 65535, 0}, {0, 2, 65535, 50}, {0, 3, 65535, 99}},
                false,
                false},
        PaceRow{"RedrawIntervalFromTheLastRedraw",
                {{0, 1, 65535, 0}, {0, 2, 65535, 100}, {0, 3, 65535, 199}},
                false,
                true},
        PaceRow{"RedrawIntervalNotFromTheLastMessages",
                {{0, 1, 65535, 0}, {0, 2, 65535, 50}, {0, 3, 65535, 100}},
                true,
                true},
        // The last page always shows: the display ends on the whole count.
        PaceRow{"LastPageSoonAfter", {{50, 1, 2, 0}, {100, 2, 2, 1}}, true, true},
        PaceRow{"LastPageOfMany",
                {{0, 1, 65535, 0}, {99, 65534, 65535, 3000}, {100, 65535, 65535, 3001}},
                true,
                true},
        PaceRow{"OnlyPage", {{100, 1, 1, 0}}, true, true},
        // A page of a failed run, before the last: no redraw of its own.
        PaceRow{"PageBeforeTheLastSoonAfter", {{0, 1, 3, 0}, {66, 2, 3, 1}}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PagePace, ARestartedRunShowsItsFirstPageAtOnce) {
    PagePace pace;
    AfterPages(pace, {{0, 1, 65535, 0}, {0, 2, 65535, 1}});
    pace.Restart();

    const PagePace::Due due = pace.AfterPage({0, 1, 65535}, milliseconds(2));

    EXPECT_TRUE(due.redraw);
    EXPECT_TRUE(due.events);
}

} // namespace
