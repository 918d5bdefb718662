// SPDX-License-Identifier: MIT
#include "Faults.h"

#include <cerrno>
#include <charconv>
#include <stdexcept>
#include <string>

namespace {

// Including '\r' lets files with CRLF line ends parse. Text of nothing but spaces comes back
// empty, which ParseFaults skips as a blank line.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::uint64_t ParseCount(std::string_view value) {
    std::uint64_t count = 0;
    const char* const end = value.data() + value.size();
    const auto [next, error] = std::from_chars(value.data(), end, count);
    // The whole value must be digits that fit 64 bits. Zero passes, so unplug_after=0 makes even
    // the first access fail.
    if (value.empty() || error != std::errc{} || next != end)
        throw std::invalid_argument("not a count");
    return count;
}

ReplyFault ParseReplyFault(std::string_view value) {
    if (value == "normal")
        return ReplyFault::none;
    if (value == "wrong-tag")
        return ReplyFault::wrongTag;
    if (value == "garbage")
        return ReplyFault::garbage;
    throw std::invalid_argument("expected normal, wrong-tag or garbage");
}

// A key given twice keeps its last value, and an absent key keeps the default from Faults. Errors
// thrown here carry no position; ParseFaults adds the line.
void ApplySetting(Faults& faults, std::string_view key, std::string_view value) {
    if (key == "unplug_after")
        faults.unplugAfterBlocks = ParseCount(value);
    else if (key == "unplug_after_accesses")
        faults.unplugAfterAccesses = ParseCount(value);
    else if (key == "fail_read")
        faults.failRead = ParseCount(value);
    else if (key == "reply")
        faults.reply = ParseReplyFault(value);
    else if (key == "latency_us")
        faults.latency = std::chrono::microseconds(ParseCount(value));
    else
        throw std::invalid_argument("unknown key");
}

} // namespace

Faults ParseFaults(std::string_view text) {
    Faults faults;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const auto newline = text.find('\n');
        // Without a final newline the count is npos, which takes the rest of the text as the last
        // line.
        const std::string_view rawLine = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        ++lineNumber;

        // The comment is cut before trimming, so "reply=garbage # x" leaves no trailing space in
        // the value.
        const std::string_view line = Trim(rawLine.substr(0, rawLine.find('#')));
        if (line.empty())
            continue;
        const auto equals = line.find('=');
        try {
            if (equals == std::string_view::npos)
                throw std::invalid_argument("expected key=value");
            // Only the first '=' separates, so "a=b=c" has the value "b=c". Spaces around it are
            // dropped.
            ApplySetting(faults, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
        } catch (const std::invalid_argument& error) {
            throw std::invalid_argument("line " + std::to_string(lineNumber) + " '" +
                                        std::string(line) + "': " + error.what());
        }
    }
    return faults;
}

// Since the counts restart, applying faults also ends an unplugged state, unless a new limit is 0.
void FaultInjector::Apply(const Faults& faults) {
    m_faults = faults;
    m_blocksTaken = 0;
    m_readsSeen = 0;
    m_accessesAdmitted = 0;
}

// Refused accesses are not counted, and the counts never fall, so once a limit is reached this
// stays true until Apply. With unplug_after=2, two writes pass and then everything fails.
bool FaultInjector::Unplugged() const {
    return (m_faults.unplugAfterBlocks && m_blocksTaken >= *m_faults.unplugAfterBlocks) ||
           (m_faults.unplugAfterAccesses && m_accessesAdmitted >= *m_faults.unplugAfterAccesses);
}

int FaultInjector::AdmitWrite() {
    if (Unplugged())
        return EIO;
    ++m_blocksTaken;
    ++m_accessesAdmitted;
    return 0;
}

int FaultInjector::AdmitRead() {
    if (Unplugged())
        return EIO;
    ++m_readsSeen;
    ++m_accessesAdmitted;
    // The failing read has already been counted, so the next one no longer matches. fail_read=0
    // never matches, as the count is at least 1 here.
    return m_faults.failRead && m_readsSeen == *m_faults.failRead ? EIO : 0;
}
