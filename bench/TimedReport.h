// SPDX-License-Identifier: MIT
// A window's report that also times the update: from the erase to the last page, and
// the pages alone. Report is the window's MainWindowReport, Qt's or Win32's.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

template <class Report> class TimedReport : public Report {
public:
    using Report::Report;

    // The clock starts once the line before the erase is shown, where the bare loop's
    // starts: just before the erase block goes out.
    void Log(const std::string& message) override {
        Report::Log(message);
        if (message == "Flash erase started.")
            m_start = Clock::now();
    }
    void PagesStarted(std::uint32_t pageCount) override {
        Report::PagesStarted(pageCount);
        m_pagesStart = Clock::now();
    }
    void PagesEnded() override {
        m_end = Clock::now();
        Report::PagesEnded();
    }
    double Seconds() const { return std::chrono::duration<double>(m_end - m_start).count(); }
    // Without what comes before the first page: the erase, its log lines and the
    // progress window made and shown.
    double PagesSeconds() const {
        return std::chrono::duration<double>(m_end - m_pagesStart).count();
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_start, m_pagesStart, m_end;
};
