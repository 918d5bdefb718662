// SPDX-License-Identifier: MIT
// The terminal's side of the keyboard operations: the log goes to stderr with its
// time stamps, a box becomes a line on stderr, the fields are kept for the output at
// the end, and the page writes show a progress line. What became of the run comes
// from the operations' outcomes, not from here.
#pragma once

#include "cli/ProgressLine.h"
#include "core/OperationReport.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The five values, in the order of kInfoFields; nullopt for a field that is empty.
using InfoValues = std::array<std::optional<std::string>, 5>;

class ToolReport : public OperationReport {
public:
    // quiet: no log lines and no progress line on stderr; they are still collected.
    explicit ToolReport(bool quiet);

    void Log(const std::string& message) override;
    void Box(BoxKind kind, const std::string& caption, const std::string& text) override;
    void ShowField(InfoField field, const std::string& text) override;
    void ConnectionChanged(bool) override {}
    void FirmwareWriting(bool writing) override;
    void PagesStarted(std::uint32_t) override {}
    void PageWritten(const PageProgress& progress) override;
    void PagesEnded() override;

    // The time-stamped log lines, in order.
    const std::vector<std::string>& LogLines() const { return m_log; }
    // What the fields show now, as the window would show them.
    const InfoValues& Values() const { return m_values; }
    // Whether a box with this text has been put on stderr, so that it is not printed
    // twice as the run's error.
    bool BoxShown(const std::string& text) const { return m_boxesShown.contains(text); }

private:
    void NoticeInterrupt();

    bool m_quiet;
    ProgressLine m_progress;
    std::vector<std::string> m_log;
    InfoValues m_values;
    std::set<std::string> m_boxesShown;
    bool m_interruptNoticed = false;
};
