// SPDX-License-Identifier: MIT
#include "cli/ToolReport.h"

#include "cli/ConsoleText.h"
#include "cli/InterruptHold.h"
#include "core/LogStamp.h"

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// Keeps log lines, field texts and box texts for reading back after the run while echoing to
// stderr. Whatever writes a line there calls Break first, so it never lands on an open progress
// line. Interrupts are only polled, after each page and when the writing ends.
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
        WriteText(stderr, m_log.back() + "\n");
    }
}

void ToolReport::Box(BoxKind, const std::string&, const std::string& text) {
    // Shown whatever --quiet says: it is why the run stops.
    m_progress.Break();
    WriteText(stderr, "kesta-keyboard: " + text + "\n");
    // Kept without the prefix, because BoxShown compares it with the bare error message.
    m_boxesShown.insert(text);
}

void ToolReport::ShowField(InfoField field, const std::string& text) {
    if (text.empty()) {
        m_values[Index(field)].reset();
        return;
    }
    m_values[Index(field)] = text;
}

void ToolReport::FirmwareWriting(bool writing) {
    if (writing) {
        HoldInterrupts();
        return;
    }
    FirmwareWritingEnded();
    NoticeInterrupt();
}

void ToolReport::PageWritten(const PageProgress& progress) {
    // Before Show, so that the notice does not break off the progress line just drawn.
    NoticeInterrupt();
    m_progress.Show(progress);
}

void ToolReport::PagesEnded() {
    m_progress.Break();
}

void ToolReport::NoticeInterrupt() {
    // The flag limits the notice to one, though this runs after every page.
    if (m_interruptNoticed || !InterruptReceived())
        return;
    m_interruptNoticed = true;
    m_progress.Break();
    std::fputs("kesta-keyboard: interrupt received; the firmware writing goes on to its end, "
               "then the keyboard is read again and the tool stops.\n",
               stderr);
    std::fflush(stderr);
}
