// A main window on its own, with an injected list of mounted volumes and a fixed log
// clock; the connection state is reset before and after each test.
#pragma once

#include "DriveDiscovery.h"
#include "KestaKeyboardUpdateDlg.h"
#include "Mailbox.h"
#include "resource.h"

#include <QString>
#include <QStringList>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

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

    QPushButton* Button(int id) const;
    QLineEdit* Field(int id) const;
    QPlainTextEdit* Log() const;
    QStringList LogLines() const;
    // The messages of the log lines, without their stamps.
    QStringList LogMessages() const;
    void Click(int id) const;

    std::unique_ptr<CKestaKeyboardUpdateDlg> m_dlg;

private:
    PFN_ENUMERATE_VOLUMES m_savedEnumerate = nullptr;
    PFN_WRITE_BLOCK m_savedWrite = nullptr;
    PFN_READ_BLOCK m_savedRead = nullptr;
};

// Ids of the five information fields, in template order.
inline constexpr int kInfoFieldIds[] = {IDC_ADDRESS, IDC_BATTERY, IDC_FW_VERSION, IDC_BOOT_VERSION,
                                      IDC_UPDATER_VERSION};
