// SPDX-License-Identifier: MIT
#include "core/Diagnosis.h"

#include "core/Connection.h"
#include "core/OperationReport.h"
#include "device/DriveDiscovery.h"
#include "device/Mailbox.h"
#include "device/VolumeDiagnosis.h"

#include <filesystem>
#include <system_error>

namespace {

// The volumes that hold a mailbox file under another label: a keyboard whose label
// came out differently would still show its VARARIVE.SYS.
void MailboxesElsewhere(Diagnosis& diagnosis) {
    for (const MountedVolume& volume : g_pfnEnumerateVolumes()) {
        // A volume without a readable label compares unequal here, so it is searched too and gets
        // the second wording below.
        if (volume.label == kKeyboardVolumeLabel)
            continue;
        std::error_code error;
        const std::string path = volume.rootPath + kMailboxFileName;
        // The link itself is looked at, not its target, so a dangling link still counts as a
        // mailbox found. A volume that cannot be examined puts its reason in error instead of
        // throwing, and the search goes on with the next one.
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
            continue;
        const std::string label = volume.label ? "labelled \"" + *volume.label + "\""
                                               : std::string("whose label cannot be read");
        // Only a line is added; the verdict stays as it is, since Connect does not use this
        // volume.
        diagnosis.checks.push_back(
            {"mailbox elsewhere", false,
             path + " is on a volume " + label +
                 (volume.device.empty() ? "" : " (" + volume.device + ")"),
             "Connect looks for " + std::string(kMailboxFileName) +
                 " only on the volume labelled " + kKeyboardVolumeLabel +
                 ". If this is the keyboard, please report it with this output; meanwhile "
                 "--drive MOUNT_POINT talks to it."});
    }
}

// The file as Connect will meet it; false when it is no file to open at all.
bool CheckMailboxFile(const std::string& path, Diagnosis& diagnosis) {
    const MailboxFileFacts facts = LookAtMailboxFile(path);
    if (facts.problem) {
        diagnosis.checks.push_back(
            {"mailbox", false, path + ": " + *facts.problem,
             "The keyboard's volume holds its mailbox in its root: unplug the keyboard, switch "
             "it to update mode again and plug it back in."});
        return false;
    }
    const std::string found =
        path + ": " + std::to_string(facts.size) + " bytes, " + facts.ownerAndMode;
    // A file that is too short gets a failed line but no early return: the open and the exchange
    // are still tried, so the output also tells how the keyboard behaves.
    if (facts.size < kBlockSize)
        diagnosis.checks.push_back(
            {"mailbox", false,
             found + "; a mailbox holds at least one block of " + std::to_string(kBlockSize) +
                 " bytes",
             "Replies shorter than a block come back cut off. If this is the keyboard, please "
             "report it with this output."});
    else
        diagnosis.checks.push_back({"mailbox", true, found, std::nullopt});
    return true;
}

// Opened as Connect opens it, except that others may keep it open: whether reading and
// writing past the cache work at all, apart from the lock. False when they do not.
bool CheckOpen(const std::string& path, Diagnosis& diagnosis) {
    // A file object of its own, so g_mailboxFile and the connection state stay untouched by the
    // probe.
    CFile probe;
    CFileException error(CFileException::none, 0, {});
    if (probe.Open(path, kMailboxOpenFlags | CFile::shareDenyNone, &error)) {
        diagnosis.checks.push_back(
            {"open", true, "opened for reading and writing, without the cache", std::nullopt});
        // Closed before the caller goes on to the exclusive open of the same file, which this
        // program's own handle could otherwise get in the way of.
        probe.Close();
        return true;
    }
    diagnosis.checks.push_back(
        {"open", false, error.Description(),
         "Connect opens the mailbox for reading and writing: the mount line tells whether the "
         "volume is read-only, the mailbox line who owns the file and its mode."});
    return false;
}

bool HeldByAnother(const CFileException& error) {
    return error.m_cause == CFileException::lockViolation ||
           error.m_cause == CFileException::sharingViolation;
}

// Why the exclusive open failed. Where the plain open failed already, for a reason
// other than another program, the open line has said it.
void CheckLock(const std::string& path, const CFileException& error, bool opens,
               Diagnosis& diagnosis) {
    // Three cases follow. Another program holds the file: its holders are listed. The plain open
    // worked but Connect's own open was refused for another reason: that reason gets a line here.
    // Both failed for such a reason: nothing is added.
    if (!HeldByAnother(error)) {
        if (!opens)
            return;
        diagnosis.checks.push_back(
            {"lock", false, "not taken: " + error.Description(),
             "Connect takes the mailbox only on the keyboard's own volume, as a regular "
             "file; see the lines above."});
        return;
    }
    std::string holders;
    // Joins the names with commas: "a" and "b" become "a, b". An empty result means that no holder
    // could be named, and the error's description stands in for it.
    for (const std::string& holder : LockHolders(path))
        holders += (holders.empty() ? "" : ", ") + holder;
    diagnosis.checks.push_back(
        {"lock", false,
         "held by another program: " +
             (holders.empty() ? "the system does not say which (" + error.Description() + ")"
                              : holders),
         "Only one program at a time talks to the keyboard: close the other one (another "
         "Kesta Keyboard Update or kesta-keyboard, or whatever holds the file), then try "
         "again."});
}

// Exactly one line is added on each path. The verdict is only ever lowered to noAnswer here, so
// the caller sets answered beforehand. read must hold a value whenever readError is empty, as it
// is dereferenced without a check.
void CheckAnswers(const std::optional<DeviceInfoRead>& read, const std::string& readError,
                  Diagnosis& diagnosis) {
    const std::string hint = "The volume is there but the keyboard behind it does not answer: "
                             "unplug it, switch it to update mode again and plug it back in.";
    if (!readError.empty()) {
        diagnosis.verdict = Diagnosis::noAnswer;
        diagnosis.checks.push_back({"keyboard", false, "a read failed: " + readError, hint});
        return;
    }
    // Counts the values that arrived: address and two module versions without the capacity make 1
    // + 0 + 2, "answered 3 of the five read commands".
    int answered = read->address ? 1 : 0;
    answered += read->batteryCapacityMah ? 1 : 0;
    for (const auto& version : read->moduleVersions)
        answered += version ? 1 : 0;
    if (read->Complete()) {
        diagnosis.checks.push_back(
            {"keyboard", true, "answered the five read commands", std::nullopt});
        return;
    }
    diagnosis.verdict = Diagnosis::noAnswer;
    diagnosis.checks.push_back(
        {"keyboard", false, "answered " + std::to_string(answered) + " of the five read commands",
         hint});
}

// Connect and its refresh, then Disconnect, as `info` runs them.
void ExchangeAndCheck(const MountedVolume& volume, bool opens, OperationReport& report,
                      Diagnosis& diagnosis) {
    CFileException error(CFileException::none, 0, {});
    std::string readError;
    // This starting value survives when ConnectTo throws, because the assignment below never
    // happens then.
    ConnectOutcome outcome{ConnectOutcome::mailboxUnavailable, {}, std::nullopt};
    try {
        outcome = ConnectTo(volume, report, &error);
    } catch (const std::exception& failure) {
        // A device error of a read ends the refresh; the mailbox is open.
        readError = failure.what();
    }
    // The flag decides, not outcome: ConnectOverOpenMailbox sets it before the refresh, so after a
    // read error outcome still says mailboxUnavailable although the mailbox is open and has to be
    // closed below. This relies on Diagnose being started while disconnected; a flag left true
    // from before would hide a failed open.
    if (!g_bConnected) {
        diagnosis.verdict = Diagnosis::mailboxUnavailable;
        CheckLock(volume.rootPath + kMailboxFileName, error, opens, diagnosis);
        return;
    }
    diagnosis.checks.push_back({"lock", true, "free: taken for this run", std::nullopt});
    diagnosis.keyboard = outcome.refresh;
    // After a read error there is no refresh to take over. An empty DeviceInfoRead takes its
    // place, so keyboard holds a value whenever the mailbox was opened, with every field unread.
    if (!diagnosis.keyboard)
        diagnosis.keyboard = DeviceInfoRead{};
    diagnosis.verdict = Diagnosis::answered;
    CheckAnswers(diagnosis.keyboard, readError, diagnosis);
    try {
        // Disconnect clears g_bConnected before it closes the file, so the flag is false even when
        // the close throws. Such a failure turns an answered verdict into noAnswer, after the
        // keyboard line already added.
        Disconnect(report);
    } catch (const std::exception& failure) {
        diagnosis.verdict = Diagnosis::noAnswer;
        diagnosis.checks.push_back({"keyboard", false,
                                    "closing the mailbox failed: " + std::string(failure.what()),
                                    std::nullopt});
    }
}

// Whether the mailbox opens as Connect opens it, and closed again: nothing is sent.
void OpenAndCheck(const MountedVolume& volume, bool opens, Diagnosis& diagnosis) {
    CFileException error(CFileException::none, 0, {});
    // OpenMailbox is called directly because ConnectTo would go on to the refresh and send blocks.
    // g_bConnected stays false throughout, so closing the file is all there is to undo.
    if (!OpenMailbox(volume, &error)) {
        diagnosis.verdict = Diagnosis::mailboxUnavailable;
        CheckLock(volume.rootPath + kMailboxFileName, error, opens, diagnosis);
        return;
    }
    g_mailboxFile.Close();
    // Here answered means no more than that the mailbox could be opened; diagnosis.keyboard stays
    // unset, and the last line says that nothing was asked.
    diagnosis.verdict = Diagnosis::answered;
    diagnosis.checks.push_back({"lock", true, "free", std::nullopt});
    diagnosis.checks.push_back({"keyboard", true, "not asked: nothing was sent", std::nullopt});
}

} // namespace

// Goes from the outside in, each step adding its lines to checks: volumes, stray mailboxes, the
// keyboard's volume, its file, a plain open, then the exclusive open with or without an exchange.
// A missing volume or an unusable file ends the descent, but a failed plain open does not.
Diagnosis Diagnose(bool exchange, OperationReport& report) {
    Diagnosis diagnosis;
    diagnosis.checks = DiagnoseVolumes();
    MailboxesElsewhere(diagnosis);
    // The same search as Connect's, on the same volume list.
    const std::optional<MountedVolume> keyboard = FindKeyboardVolume();
    // The verdict is not set on this path, so it keeps the value a new Diagnosis starts with.
    if (!keyboard) {
        diagnosis.checks.push_back(
            {"volume", false, "no mounted volume is labelled " + std::string(kKeyboardVolumeLabel),
             "Connect finds nothing to talk to; see the lines above."});
    } else {
        diagnosis.rootPath = keyboard->rootPath;
        diagnosis.checks.push_back(
            {"volume", true,
             "Connect takes " + keyboard->rootPath +
                 (keyboard->device.empty() ? "" : " (" + keyboard->device + ")"),
             std::nullopt});
        const std::string path = keyboard->rootPath + kMailboxFileName;
        if (CheckMailboxFile(path, diagnosis)) {
            // Handed on so that CheckLock can tell whether the open line has already given the
            // reason for a failure.
            const bool opens = CheckOpen(path, diagnosis);
            if (exchange)
                ExchangeAndCheck(*keyboard, opens, report, diagnosis);
            else
                OpenAndCheck(*keyboard, opens, diagnosis);
        } else {
            diagnosis.verdict = Diagnosis::mailboxUnavailable;
        }
    }
    // Outside the branches, so this line closes the list whether or not a keyboard was found.
    diagnosis.checks.push_back(DiagnoseFlashHold());
    return diagnosis;
}
