// SPDX-License-Identifier: MIT
// A main window on its own, with an injected list of mounted volumes and a fixed log
// clock; the connection state is reset before and after each test.
#pragma once

#include "ConnectionStateGuard.h"
#include "WindowProbe.h"
#include "device/DriveDiscovery.h"
#include "device/Mailbox.h"
#include "res/resource.h"
#include "ui/KestaKeyboardUpdateDlg.h"

#include <QString>
#include <QStringList>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

// Local time of today at h:m:s.
std::time_t LocalTime(int hour, int minute, int second);

// A fresh directory in the build tree (on a disk filesystem, as O_DIRECT needs).
std::filesystem::path ScratchDir(const std::string& name);

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The volumes FindKeyboardDrive sees from now on, and how often it asked.
    static void SetVolumes(std::vector<MountedVolume> volumes);
    static int EnumerationCount();

    // The window probe's functions on this window.
    QPushButton* Button(int id) const { return ::Button(*m_dlg, id); }
    QLineEdit* Field(int id) const { return ::Field(*m_dlg, id); }
    QPlainTextEdit* Log() const { return LogView(*m_dlg); }
    QStringList LogLines() const { return ::LogLines(*m_dlg); }
    QStringList LogMessages() const;
    void Click(int id) const { ::Click(*m_dlg, id); }

    // Outlives the window.
    ConnectionStateGuard m_restore;
    std::unique_ptr<CKestaKeyboardUpdateDlg> m_dlg;
};

// Ids of the five information fields, in template order.
inline constexpr int kInfoFieldIds[] = {IDC_ADDRESS, IDC_BATTERY, IDC_FW_VERSION, IDC_BOOT_VERSION,
                                        IDC_UPDATER_VERSION};
