// SPDX-License-Identifier: MIT
#include "MainWindowFixture.h"
#include "core/Connection.h"

#include "TempDir.h"
#include "device/Mailbox.h"
#include "res/resource.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Gives the window tests the same starting point without real drives. SetUp points the enumeration
// hook at InjectedVolumes, clears the list, the counter and the connection flag, and only then
// creates and shows the window, whose log reads a fixed time. Tests change the list with
// SetVolumes and read how often it was asked for; both values are file-wide, which is why SetUp
// resets them.
std::vector<MountedVolume> g_volumes;
int g_enumerations = 0;

std::vector<MountedVolume> InjectedVolumes() {
    ++g_enumerations;
    return g_volumes;
}

std::time_t FixedClock() {
    return LocalTime(14, 3, 7);
}

} // namespace

std::time_t LocalTime(int hour, int minute, int second) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value makes mktime work out whether daylight saving applies at that hour, not at
    // the current one.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

void MainWindowTest::SetUp() {
    g_pfnEnumerateVolumes = InjectedVolumes;
    SetVolumes({});
    g_enumerations = 0;
    g_bConnected = false;
    m_dlg = std::make_unique<CKestaKeyboardUpdateDlg>();
    m_dlg->SetLogClock(FixedClock);
    m_dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
}

void MainWindowTest::TearDown() {
    m_dlg.reset();
}

void MainWindowTest::SetVolumes(std::vector<MountedVolume> volumes) {
    g_volumes = std::move(volumes);
}

int MainWindowTest::EnumerationCount() {
    return g_enumerations;
}

std::filesystem::path ScratchDir(const std::string& name) {
    // One directory for the whole run, on the build tree's disk, gone when it ends.
    static const TempDir run(KESTA_TEST_SCRATCH_DIR);
    const std::filesystem::path dir = run / name;
    // Leftovers under the same name go first, so a reused name gives an empty directory.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

QStringList MainWindowTest::LogMessages() const {
    QStringList messages;
    for (const std::string& message : ::LogMessages(*m_dlg))
        messages << QString::fromStdString(message);
    return messages;
}
