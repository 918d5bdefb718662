// SPDX-License-Identifier: MIT
// Connect and Disconnect: the keyboard's volume found, its mailbox opened and read,
// or let go of again.
#pragma once

#include "core/DeviceInfo.h"
#include "device/DriveDiscovery.h"

#include <optional>
#include <string>

class CFileException;
class OperationReport;

// The box of a Connect that found no keyboard.
inline const std::string kNoKeyboardText =
    "No Orvane Keyboard found!\n\nPlease switch Orvane Kesta keyboard to update mode and "
    "connect it to this computer using USB cable.";

// True exactly while connected: the mailbox file is open. Written only here.
extern bool g_bConnected;

// The Connect/Disconnect button: disconnects while connected, connects otherwise.
void OnConnect(OperationReport& report);

// What became of a Connect, for a front end that tells its reasons itself.
struct ConnectOutcome {
    enum Result { connected, noKeyboard, mailboxUnavailable } result;
    std::string rootPath;                  // the keyboard volume's, unless noKeyboard
    std::optional<DeviceInfoRead> refresh; // what Connect read, once connected
};

// Looks for the keyboard's volume and connects to it; a keyboard that is plugged in
// but not mounted is mounted first, where the system lets the user, and then looked
// for like one that was mounted already. Without one:
// "Connection failed!" and the box. A volume whose mailbox cannot be opened is left
// alone without a word (error, when given, says why).
ConnectOutcome Connect(OperationReport& report, CFileException* error = nullptr);
// Connects to this volume as the volume list has it: its mailbox is opened only on the
// filesystem the list saw there. mailboxUnavailable, with nothing reported and error
// filled when given, when its mailbox cannot be opened. Otherwise the fields are read
// and "Connected." is logged.
ConnectOutcome ConnectTo(const MountedVolume& volume, OperationReport& report,
                         CFileException* error = nullptr);
// The rest of ConnectTo once OpenMailbox has opened this volume's mailbox: for a front
// end that looks at the open file before the first block goes to it.
ConnectOutcome ConnectOverOpenMailbox(const MountedVolume& volume, OperationReport& report);
// Closes the mailbox without sending anything and empties the fields.
void Disconnect(OperationReport& report);
