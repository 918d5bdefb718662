// SPDX-License-Identifier: MIT
// The program's entry in the docks and task managers that follow the Unity launcher
// API (KDE Plasma's task manager, Ubuntu's dock, Dash to Dock): its progress and its
// call for attention, sent as com.canonical.Unity.LauncherEntry's Update signal on the
// session bus. The dock finds the entry by the desktop file's application:// URI.
#pragma once

#include "device/linux/SystemBus.h"

#include <optional>
#include <string>

// What one Update changes; what is not given stays as the dock last had it.
struct LauncherEntryUpdate {
    std::optional<double> progress = std::nullopt; // 0 to 1
    std::optional<bool> progressVisible = std::nullopt;
    std::optional<bool> urgent = std::nullopt;
};

class LauncherEntry {
public:
    // desktopFileName: e.g. "com.orvane.KestaKeyboardUpdate.desktop".
    explicit LauncherEntry(const std::string& desktopFileName);

    // Sends one Update. The session bus is opened on the first; where there is none,
    // or it fails, nothing is sent, now or later: the dock is a display, and the work
    // goes on without it.
    void Send(const LauncherEntryUpdate& update);

private:
    std::string m_appUri;
    bool m_busOpened = false;
    BusPtr m_bus;
};
