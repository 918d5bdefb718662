// SPDX-License-Identifier: MIT
// A window's close requests during a run: carried out at once outside a run, held for
// the run's end, and dropped when the run did not say the keyboard still works.
#include "res/CloseRequests.h"

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Window {
    std::vector<int> closed;
    int dropped = 0;
    CloseRequests<int> requests{[this](int result) { closed.push_back(result); },
                                [this] { ++dropped; }};
};

TEST(CloseRequests, OutsideARunCloseAtOnce) {
    Window window;
    EXPECT_FALSE(window.requests.Held());
    window.requests.Request(2);
    EXPECT_EQ(window.closed, std::vector<int>{2});
}

struct RunCase {
    const char* name;
    std::optional<int> request; // made during the run
    bool keyboardWorks;
    std::vector<int> closed;
    int dropped;
};

class CloseDuringRun : public testing::TestWithParam<RunCase> {};

TEST_P(CloseDuringRun, WaitsForTheEndOfTheRun) {
    const RunCase& run = GetParam();
    Window window;
    {
        CloseRequestHold hold(window.requests);
        EXPECT_TRUE(window.requests.Held());
        if (run.request)
            window.requests.Request(*run.request);
        EXPECT_TRUE(window.closed.empty()) << "closed during the run";
        if (run.keyboardWorks)
            hold.CarryOutAtEnd();
    }
    EXPECT_FALSE(window.requests.Held());
    EXPECT_EQ(window.closed, run.closed);
    EXPECT_EQ(window.dropped, run.dropped);
    // A dropped request does not come back with the next run.
    {
        CloseRequestHold next(window.requests);
        next.CarryOutAtEnd();
    }
    EXPECT_EQ(window.closed, run.closed);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CloseDuringRun,
    testing::Values(RunCase{"KeyboardWorks", 1, true, {1}, 0},
                    RunCase{"LeftErased", 1, false, {}, 1},
                    RunCase{"NoRequestKeyboardWorks", std::nullopt, true, {}, 0},
                    RunCase{"NoRequestLeftErased", std::nullopt, false, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CloseRequests, ARunEndedByAnExceptionDropsTheRequest) {
    Window window;
    EXPECT_THROW(
        {
            CloseRequestHold hold(window.requests);
            window.requests.Request(1);
            throw std::runtime_error("device failure");
        },
        std::runtime_error);
    EXPECT_FALSE(window.requests.Held());
    EXPECT_TRUE(window.closed.empty());
    EXPECT_EQ(window.dropped, 1);
}

} // namespace
