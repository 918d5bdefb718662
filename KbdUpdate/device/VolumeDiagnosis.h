// SPDX-License-Identifier: MIT
// What the platform can tell about the road from "the keyboard is plugged in" to "its
// mailbox opens", for the diagnosis (core/Diagnosis.h). Linux: the block devices
// with the keyboard's label, their mounts, UDisks2, /proc/locks and logind. Windows:
// the drive letters with their types, subst drives, and the thread's execution state.
#pragma once

#include "device/DiagnosisCheck.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The volumes that carry the keyboard's label and where they are mounted, what would
// mount one that is not, and the labels that come close to the keyboard's; one check
// each, in that order.
std::vector<DiagnosisCheck> DiagnoseVolumes();

// What the file system says about the mailbox file, without opening it.
struct MailboxFileFacts {
    // Why it is no file that could be the mailbox (missing, a link, a directory), with
    // the system's reason; nullopt when it is a regular file.
    std::optional<std::string> problem;
    std::uint64_t size = 0;
    std::string ownerAndMode; // e.g. "owner root (uid 0), mode 0644"
};
MailboxFileFacts LookAtMailboxFile(const std::string& path);

// The processes that hold a lock on this file, as the system names them: "process
// 1234 (flock)". Empty where the system does not tell.
std::vector<std::string> LockHolders(const std::string& path);

// Whether sleep and shutdown can be held off while a flash is being written.
DiagnosisCheck DiagnoseFlashHold();
