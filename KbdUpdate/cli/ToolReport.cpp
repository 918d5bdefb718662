// SPDX-License-Identifier: MIT
#include "cli/ToolReport.h"

#include "cli/InterruptHold.h"
#include "core/LogStamp.h"

#include <cstdio>
#include <ctime>
#include <string_view>
#include <unistd.h>

namespace {

// Every line the core logs about something that failed starts so: a page, the erase,
// the write mode, a module version, the image.
constexpr std::string_view kFailurePrefix = "ERROR!";

constexpr std::array<std::string_view, 5> kFieldNames{
    "address", "battery capacity", "firmware version", "bootloader version", "updater version"};

std::size_t Index(InfoField field) {
    return static_cast<std::size_t>(field);
}

} // namespace

ToolReport::ToolReport(bool quiet)
    : m_quiet(quiet), m_progress(stderr, !quiet && ::isatty(STDERR_FILENO)) {}

void ToolReport::Log(const std::string& message) {
    m_log.push_back(FormatLogStamp(std::time(nullptr)) + message);
    if (!m_quiet) {
        m_progress.Break();
        std::fprintf(stderr, "%s\n", m_log.back().c_str());
    }
    if (message.starts_with(kFailurePrefix))
        Fail(ErrorKind::deviceError, message);
}

void ToolReport::Box(BoxKind kind, const std::string&, const std::string& text) {
    // Shown whatever --quiet says: it is why the run stops.
    m_progress.Break();
    std::fprintf(stderr, "kesta-keyboard: %s\n", text.c_str());
    switch (kind) {
    case BoxKind::refusal:
        Fail(ErrorKind::invalidInput, text);
        break;
    case BoxKind::failure:
        Fail(ErrorKind::deviceError, text);
        break;
    case BoxKind::noKeyboard:
        Fail(ErrorKind::noKeyboard, text);
        break;
    }
    if (m_failure && m_failure->message == text)
        m_failureShown = true;
}

void ToolReport::ShowField(InfoField field, const std::string& text) {
    if (text.empty()) {
        m_values[Index(field)].reset();
        return;
    }
    m_values[Index(field)] = text;
    m_readSinceExpected[Index(field)] = true;
}

void ToolReport::FirmwareWriting(bool writing) {
    if (writing)
        HoldInterrupts();
    else
        NoticeInterrupt();
}

void ToolReport::PageWritten(const PageProgress& progress) {
    NoticeInterrupt();
    m_progress.Show(progress);
}

void ToolReport::PagesEnded() {
    m_progress.Break();
}

void ToolReport::ExpectRefresh() {
    m_refreshExpected = true;
    m_readSinceExpected.fill(false);
}

std::optional<ToolError> ToolReport::Failure() const {
    if (m_failure || !m_refreshExpected)
        return m_failure;
    // The address and the capacity are read without a word when they fail.
    for (std::size_t k = 0; k < m_readSinceExpected.size(); ++k)
        if (!m_readSinceExpected[k])
            return ToolError{ErrorKind::deviceError, "The keyboard's " +
                                                         std::string(kFieldNames[k]) +
                                                         " could not be read."};
    return std::nullopt;
}

void ToolReport::Fail(ErrorKind kind, const std::string& message) {
    if (!m_failure)
        m_failure = ToolError{kind, message};
}

void ToolReport::NoticeInterrupt() {
    if (m_interruptNoticed || !InterruptReceived())
        return;
    m_interruptNoticed = true;
    m_progress.Break();
    std::fputs("kesta-keyboard: interrupt received; the firmware writing goes on to its end, "
               "then the keyboard is read again and the tool stops.\n",
               stderr);
    std::fflush(stderr);
}
