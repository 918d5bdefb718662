// SPDX-License-Identifier: MIT
// A window's requests to close while the firmware is written.
//
// Usage, in the window:
//     CloseRequests<int> m_closeRequests{[this](int result) { QDialog::done(result); }};
//     void done(int result) override { m_closeRequests.Request(result); }
// and in the handler that writes:
//     CloseRequestHold hold(m_closeRequests);
//     if (!ChangeFirmware(...).LeftErased())
//         hold.CarryOutAtEnd();
#pragma once

#include <functional>
#include <optional>
#include <utility>

// `Result` is what the window's toolkit ends a dialog with. The close call is the
// window's own; `dropHeld` is what else the window discards when a held request is
// dropped (a quit request the toolkit keeps queued, for instance).
template <typename Result> class CloseRequests {
public:
    explicit CloseRequests(
        std::function<void(Result)> close, std::function<void()> dropHeld = [] {})
        : m_close(std::move(close)), m_dropHeld(std::move(dropHeld)) {}

    // Closes the window now, or, while a hold lasts, at its end.
    void Request(Result result) {
        if (m_held)
            m_request = result;
        else
            m_close(result);
    }

    // True while a CloseRequestHold lasts.
    bool Held() const { return m_held; }

private:
    template <typename> friend class CloseRequestHold;

    std::function<void(Result)> m_close;
    std::function<void()> m_dropHeld;
    bool m_held = false;
    std::optional<Result> m_request;
};

// Holds a window's close requests for its scope, so that the writing is never cut
// short and the log shows the whole run. At the end of the scope the last request is
// carried out if CarryOutAtEnd() was called, and otherwise dropped: the keyboard was
// left erased, or the run ended by an exception that leaves it unknown, and the window
// stays with its log and fields so that the user sees the failure.
template <typename Result> class CloseRequestHold {
public:
    explicit CloseRequestHold(CloseRequests<Result>& requests) : m_requests(requests) {
        m_requests.m_held = true;
    }
    CloseRequestHold(const CloseRequestHold&) = delete;
    CloseRequestHold& operator=(const CloseRequestHold&) = delete;

    ~CloseRequestHold() {
        m_requests.m_held = false;
        const std::optional<Result> request = std::exchange(m_requests.m_request, std::nullopt);
        if (!m_carryOut)
            m_requests.m_dropHeld();
        else if (request)
            m_requests.m_close(*request);
    }

    // The run left the keyboard working: a request made meanwhile is carried out.
    void CarryOutAtEnd() { m_carryOut = true; }

private:
    CloseRequests<Result>& m_requests;
    bool m_carryOut = false;
};
