// SPDX-License-Identifier: MIT
// The terminal's side of the keyboard operations: the log goes to stderr with its
// time stamps, a box becomes a line on stderr, the fields are kept for the output at
// the end, and the page writes show a progress line. It also keeps the first sign
// that the run failed.
#pragma once

#include "cli/ProgressLine.h"
#include "cli/ToolError.h"
#include "core/OperationReport.h"

#include <array>
#include <optional>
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

    // From here on, a field counts as read only when it is shown again: the refresh
    // that follows is expected to read every one.
    void ExpectRefresh();

    // The time-stamped log lines, in order.
    const std::vector<std::string>& LogLines() const { return m_log; }
    // What the fields show now, as the window would show them.
    const InfoValues& Values() const { return m_values; }
    // The first failure reported: a box, a line of the log that says something failed,
    // or, once the operation is over, a field the last refresh did not read.
    std::optional<ToolError> Failure() const;
    // Whether Failure() has already been put on stderr (as a box is).
    bool FailureShown() const { return m_failureShown; }

private:
    void Fail(ErrorKind kind, const std::string& message);
    void NoticeInterrupt();

    bool m_quiet;
    ProgressLine m_progress;
    std::vector<std::string> m_log;
    InfoValues m_values;
    std::array<bool, 5> m_readSinceExpected{};
    bool m_refreshExpected = false;
    std::optional<ToolError> m_failure;
    bool m_failureShown = false;
    bool m_interruptNoticed = false;
};
