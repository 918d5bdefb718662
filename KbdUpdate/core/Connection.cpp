// SPDX-License-Identifier: MIT
#include "core/Connection.h"

#include "core/DeviceInfo.h"
#include "core/OperationReport.h"
#include "device/DriveDiscovery.h"
#include "device/Mailbox.h"
#include "device/VolumeMounter.h"

bool g_bConnected = false;

void OnConnect(OperationReport& report) {
    if (g_bConnected)
        Disconnect(report);
    else
        Connect(report);
}

ConnectOutcome Connect(OperationReport& report, CFileException* error) {
    std::optional<MountedVolume> keyboard = FindKeyboardVolume();
    // A keyboard that is plugged in but that nobody mounted (no automounter, a text
    // console) is mounted for the user, as the file manager would. It is then looked
    // for again, so that it passes the same checks as a volume found mounted; this also
    // finds it where the desktop's automounter was faster.
    if (!keyboard && MountUnmountedVolume(kKeyboardVolumeLabel))
        keyboard = FindKeyboardVolume();
    if (!keyboard) {
        report.Log("Connection failed!");
        report.Box(BoxKind::noKeyboard, {}, kNoKeyboardText);
        return {ConnectOutcome::noKeyboard, {}, std::nullopt};
    }
    // A keyboard drive whose mailbox cannot be opened (missing, held by another
    // program, read-only, not a file of the volume itself) is left alone without a
    // word, like a drive without a label.
    return ConnectTo(*keyboard, report, error);
}

ConnectOutcome ConnectTo(const MountedVolume& volume, OperationReport& report,
                         CFileException* error) {
    if (!OpenMailbox(volume, error))
        return {ConnectOutcome::mailboxUnavailable, volume.rootPath, std::nullopt};
    return ConnectOverOpenMailbox(volume, report);
}

ConnectOutcome ConnectOverOpenMailbox(const MountedVolume& volume, OperationReport& report) {
    g_pfnReadBlock = MailboxReadBlock;
    g_pfnWriteBlock = MailboxWriteBlock;
    g_bConnected = true;
    report.ConnectionChanged(true);
    // Lines the refresh logs stand above "Connected."; a read error ends the
    // operation here and leaves it connected.
    ConnectOutcome outcome{ConnectOutcome::connected, volume.rootPath, RefreshDeviceInfo(report)};
    report.Log("Connected.");
    return outcome;
}

void Disconnect(OperationReport& report) {
    g_bConnected = false;
    report.ConnectionChanged(false);
    // Nothing is sent to the keyboard. The block routines stay installed and fail
    // from now on because the file is closed.
    g_mailboxFile.Close();
    ClearDeviceInfo(report);
    report.Log("Disconnected.");
}
