#include "Connection.h"
#include "MainWindowFixture.h"

#include "Mailbox.h"
#include "resource.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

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
    local.tm_isdst = -1;
    return std::mktime(&local);
}

void MainWindowTest::SetUp() {
    m_savedEnumerate = g_pfnEnumerateVolumes;
    m_savedWrite = g_pfnWriteBlock;
    m_savedRead = g_pfnReadBlock;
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
    if (g_mailboxFile.IsOpen())
        g_mailboxFile.Close();
    g_bConnected = false;
    g_pfnEnumerateVolumes = m_savedEnumerate;
    g_pfnWriteBlock = m_savedWrite;
    g_pfnReadBlock = m_savedRead;
}

void MainWindowTest::SetVolumes(std::vector<MountedVolume> volumes) {
    g_volumes = std::move(volumes);
}

int MainWindowTest::EnumerationCount() {
    return g_enumerations;
}

std::filesystem::path ScratchDir(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(KESTA_TEST_SCRATCH_DIR) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

QPushButton* MainWindowTest::Button(int id) const {
    return qobject_cast<QPushButton*>(m_dlg->GetDlgItem(id));
}

QLineEdit* MainWindowTest::Field(int id) const {
    return qobject_cast<QLineEdit*>(m_dlg->GetDlgItem(id));
}

QPlainTextEdit* MainWindowTest::Log() const {
    return qobject_cast<QPlainTextEdit*>(m_dlg->GetDlgItem(IDC_LOG));
}

QStringList MainWindowTest::LogLines() const {
    const QString text = Log()->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QStringList MainWindowTest::LogMessages() const {
    QStringList messages;
    for (const QString& line : LogLines())
        messages << line.mid(10);
    return messages;
}

void MainWindowTest::Click(int id) const {
    QTest::mouseClick(Button(id), Qt::LeftButton);
}
