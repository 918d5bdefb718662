// SPDX-License-Identifier: MIT
// The record's few JSON shapes are written here by hand: the device layer uses no JSON
// library, and the lines hold only numbers, booleans, hex and short texts.
#include "device/SessionRecord.h"

#include "device/CFile.h"
#include "device/EnvironmentText.h"
#include "device/FileSystemType.h"
#include "device/OsErrorText.h"
#include "protocol/Sha256.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string_view>

namespace {

#ifdef _WIN32
// Keeps at most one record of a session, a text file with one JSON object per line: a header when
// the mailbox is opened, then a line for each block exchange. The Record functions return at once
// when no record is active, so the mailbox code calls them unconditionally. A failed write ends
// the record and leaves its reason in g_failure until the next start or stop. The shared state has
// no lock, so calls must not overlap between threads.
constexpr char kPlatform[] = "windows";
constexpr char kMountPointKey[] = "drive";
#else
constexpr char kPlatform[] = "linux";
constexpr char kMountPointKey[] = "mount_point";
#endif

struct ActiveRecord {
    std::ofstream file;
    std::string path;
    SessionRecordOptions options;
    // A steady clock keeps the times in the record from jumping when the system time is changed.
    std::chrono::steady_clock::time_point start;
    bool headerWritten = false;
};

std::optional<ActiveRecord> g_record;
std::optional<std::string> g_failure;

std::string JsonString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                // The escape takes six characters and the terminator.
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                quoted += escaped;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + '"';
}

std::string JsonOrNull(const std::optional<std::string>& text) {
    return text ? JsonString(*text) : "null";
}

// The path as the system takes it: the program's text is UTF-8, on Windows too.
std::filesystem::path PathFrom(const std::string& path) {
    // From char8_t the path is read as UTF-8; a plain char string would be taken in the ANSI code
    // page on Windows.
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

std::string CannotWrite(const std::string& path, int osError) {
    std::string reason = "Cannot write the record " + path;
    if (osError != 0)
        reason += std::string(": ") + std::strerror(osError);
    return reason;
}

// Writes one line and flushes it; a failure ends the record and is kept for the caller.
void WriteLine(const std::string& line) {
    // Keeps an older, unrelated error number out of the failure text.
    errno = 0;
    // Flushing brings a write error to light at this line and hands the line to the system before
    // the next exchange.
    g_record->file << line << '\n' << std::flush;
    if (g_record->file)
        return;
    // The path is read before the reset destroys it. After a failed WriteLine g_record is empty,
    // so callers must not use it again.
    g_failure = CannotWrite(g_record->path, errno);
    g_record.reset();
}

// The system's own words, as the user would search for them.
std::string ErrorText(const CFileException& failure) {
    return failure.m_lOsError != 0 ? OsErrorText(static_cast<int>(failure.m_lOsError))
                                   : failure.Description();
}

std::string BlockFields(RecordedOp op, bool ok, const CommandBlock& block) {
    const std::span<const std::uint8_t> bytes(block.bytes);
    // A page write is noted by its number and the hash of its 256 data bytes, unless whole pages
    // were asked for.
    if (op == RecordedOp::write && CodeOf(block) == CMD_WRITE_PAGE && !g_record->options.wholePages)
        return "\"page\": " + std::to_string(GetU16LE(block.bytes, BlockOffset::kPageNumber)) +
               ", \"sha256\": \"" +
               HexText(Sha256(bytes.subspan(BlockOffset::kPageData, kPageSize))) + '"';
    // A failed read has no reply to show, while a failed write still lists the block that was to
    // be sent.
    if (op == RecordedOp::read && !ok)
        return "\"block\": null";
    return "\"block\": \"" + HexText(bytes) + '"';
}

} // namespace

std::optional<std::string> StartSessionRecord(const std::string& path,
                                              const SessionRecordOptions& options) {
    // Closes the previous record before the new file is opened, which may have the same path, and
    // clears an old failure.
    StopSessionRecord();
    // Built locally, so a failed open leaves no record active.
    ActiveRecord record{{}, path, options, std::chrono::steady_clock::now(), false};
    errno = 0;
    // Binary mode keeps line ends a single '\n' on Windows; an existing file is emptied.
    record.file.open(PathFrom(path), std::ios::out | std::ios::trunc | std::ios::binary);
    if (!record.file)
        return CannotWrite(path, errno);
    g_record = std::move(record);
    return std::nullopt;
}

std::optional<std::string> StartSessionRecordFromEnvironment(const std::string& program) {
    const std::optional<std::string> path = EnvironmentText(kRecordVariable);
    // A variable set to nothing counts as unset.
    if (!path || path->empty())
        return std::nullopt;
    return StartSessionRecord(*path, {program, false});
}

std::optional<std::string> SessionRecordFailure() {
    return g_failure;
}

void StopSessionRecord() {
    g_record.reset();
    g_failure.reset();
}

void RecordMailboxOpened(const MountedVolume& volume, std::optional<std::uint64_t> mailboxSize) {
    // Opening the mailbox again adds no second header.
    if (!g_record || g_record->headerWritten)
        return;
    // Set before the write, since a failing WriteLine destroys g_record.
    g_record->headerWritten = true;
    std::string mountPoint = volume.rootPath;
    if (mountPoint.size() > 1 && (mountPoint.back() == '/' || mountPoint.back() == '\\') &&
        mountPoint[mountPoint.size() - 2] != ':')
        mountPoint.pop_back();
    WriteLine(std::string("{\"format\": \"kesta-keyboard-record\", \"version\": 1, ") +
              "\"program\": " + JsonString(g_record->options.program + " " KESTA_VERSION) +
              ", \"platform\": \"" + kPlatform +
              "\", \"volume\": {\"label\": " + JsonOrNull(volume.label) +
              ", \"filesystem\": " + JsonOrNull(FileSystemTypeAt(volume.rootPath)) + ", \"" +
              kMountPointKey + "\": " + JsonString(mountPoint) + ", \"device\": " +
              JsonOrNull(volume.device.empty() ? std::nullopt : std::optional(volume.device)) +
              "}, \"mailbox_size\": " + (mailboxSize ? std::to_string(*mailboxSize) : "null") +
              '}');
}

void RecordExchange(RecordedOp op, bool ok, const CommandBlock& block,
                    const CFileException* failure) {
    if (!g_record)
        return;
    // Counted from StartSessionRecord, not from the header line.
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - g_record->start);
    WriteLine("{\"t_us\": " + std::to_string(elapsed.count()) + ", \"op\": \"" +
              (op == RecordedOp::write ? "write" : "read") +
              "\", \"ok\": " + (ok ? "true" : "false") +
              ", \"error\": " + (failure ? JsonString(ErrorText(*failure)) : "null") + ", " +
              BlockFields(op, ok, block) + '}');
}
