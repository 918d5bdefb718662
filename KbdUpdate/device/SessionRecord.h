// SPDX-License-Identifier: MIT
// The record of a session with the keyboard, for a bug report or for the simulated
// keyboard to replay: every block exchanged through the mailbox, as JSON Lines.
//
// The first line describes the program and the keyboard's volume; it is written when
// the mailbox is first opened. Then one line per block, in order:
//   {"t_us": N, "op": "write"|"read", "ok": BOOL, "error": TEXT|null, "block": HEX}
// "block" is the 512 bytes in lowercase hex, null for a read that failed. A
// CMD_WRITE_PAGE block carries "page" and "sha256" (of its 256 data bytes) instead,
// unless whole pages were asked for. Each line is flushed as it is written, so a crash
// or an unplugged keyboard keeps everything before it.
//
// The block routines feed the record (device/Mailbox.cpp), so every front end records
// without a line of its own; a front end only starts it.
#pragma once

#include "device/DriveDiscovery.h"
#include "protocol/CommandBlock.h"

#include <cstdint>
#include <optional>
#include <string>

class CFileException;

// The variable that names the windows' record file: the windows take no options.
inline constexpr char kRecordVariable[] = "KESTA_KEYBOARD_RECORD";

struct SessionRecordOptions {
    std::string program; // the front end's name; the version is added
    bool wholePages = false;
};

// Creates or empties the file at path (8-bit text) and records into it from now on.
// The reason, with the system's words, when it cannot be written: nothing has been
// sent then, and nothing is recorded.
std::optional<std::string> StartSessionRecord(const std::string& path,
                                              const SessionRecordOptions& options);
// The same for the file KESTA_KEYBOARD_RECORD names; nothing when it is unset or empty.
std::optional<std::string> StartSessionRecordFromEnvironment(const std::string& program);
// Why a record that was started could not be written to the end, if it could not.
// The session itself goes on: a full disk must not stop a firmware writing.
std::optional<std::string> SessionRecordFailure();
// Closes the record; the next StartSessionRecord starts another.
void StopSessionRecord();

// For the mailbox routines. The header is written at the first opening only.
void RecordMailboxOpened(const MountedVolume& volume, std::optional<std::uint64_t> mailboxSize);
enum class RecordedOp { write, read };
// ok false with failure null: the read found the end of the file.
void RecordExchange(RecordedOp op, bool ok, const CommandBlock& block,
                    const CFileException* failure = nullptr);
