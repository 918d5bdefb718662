// The firmware update: the Change button beside "Firmware version:" switches the
// keyboard to write mode and opens the chosen image; WriteFirmware erases the flash
// and writes the image page by page under the progress window.
#include "KestaKeyboardUpdateDlg.h"

#include "CFile.h"
#include "FlashImage.h"
#include "Mailbox.h"
#include "ProgressDialog.h"
#include "WriteMode.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Disables a widget for as long as the object lives.
class ScopedDisable {
public:
    explicit ScopedDisable(QWidget& widget) : m_widget(widget) { m_widget.setEnabled(false); }
    ~ScopedDisable() { m_widget.setEnabled(true); }
    ScopedDisable(const ScopedDisable&) = delete;
    ScopedDisable& operator=(const ScopedDisable&) = delete;

private:
    QWidget& m_widget;
};

// The chosen file's full path, or an empty string when the user cancelled.
QString AskForImagePath(QWidget& owner) {
    QFileDialog dialog(&owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A typed name of a file that is not there is accepted and then fails to open,
    // which the log reports with the path.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The second filter shows "*.*" and, as users expect of it, lists every file.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters({QStringLiteral("*.bin (*.bin)"), QStringLiteral("*.* (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// Left edge on the main window's left edge, top edge at its vertical middle.
void PlaceProgressWindow(QWidget& progress, const QWidget& mainWindow) {
    const QRect main = mainWindow.frameGeometry();
    progress.move(main.left(), main.top() + main.height() / 2);
}

// Sends the pages in their order under the progress window; false after a failed
// page, which is logged.
bool WritePages(CKestaKeyboardUpdateDlg& mainWindow, const FlashImage& image) {
    CProgressDialog progress(&mainWindow);
    PlaceProgressWindow(progress, mainWindow);
    const ScopedDisable mainWindowOff(mainWindow);
    // A disabled parent disables its child windows too; the bar should not look greyed.
    progress.setEnabled(true);
    progress.show();

    std::uint64_t bytesWritten = 0;
    for (std::uint32_t index = 0; index < image.PageCount(); ++index) {
        const std::uint16_t page = image.PageSentAt(index);
        BuildWritePage(g_command, page, image.PageData(page));
        if (!g_pfnWriteBlock(g_command)) {
            mainWindow.AddLog("ERROR! Failed to write flash page number " + std::to_string(page) +
                              "!");
            return false;
        }
        bytesWritten += image.BytesInPage(page);
        if (const int percent = ProgressPercent(bytesWritten, image.Length());
            percent != progress.m_progress->value())
            progress.m_progress->setValue(percent);
        // Keeps both windows painted; the main window is disabled, so no other
        // handler can start and use the command buffer.
        QCoreApplication::processEvents();
    }
    return true;
}

// Switches to write mode, erases the flash for the image and writes it.
void EraseAndWrite(CKestaKeyboardUpdateDlg& mainWindow, const FlashImage& image) {
    if (SendWriteEnable() != 0) {
        mainWindow.AddLog("ERROR! Can't switch to write mode!");
        return;
    }
    mainWindow.AddLog("Flash erase started.");
    BuildEraseFlash(g_command, image.PageCount());
    if (!g_pfnWriteBlock(g_command)) {
        mainWindow.AddLog("ERROR! Erasing flash failed.");
        return;
    }
    mainWindow.AddLog("Flash erase finished successfully.");
    mainWindow.AddLog("Writing flash memory started.");
    if (WritePages(mainWindow, image))
        mainWindow.AddLog("Writing flash memory finished successfully.");
}

} // namespace

void CKestaKeyboardUpdateDlg::OnBnClickedChangeFirmware() {
    if (!SwitchToWriteMode(*this))
        return;
    const QString path = AskForImagePath(*this);
    if (path.isEmpty())
        return;
    const std::string fileName = QFile::encodeName(path).toStdString();
    CFile image;
    if (!image.Open(fileName, CFile::modeRead | CFile::shareDenyNone)) {
        AddLog("ERROR! File open failed (" + fileName + ")!");
        return;
    }
    AddLog("File opened successfully.");
    WriteFirmware(image);
    image.Close();
}

void CKestaKeyboardUpdateDlg::WriteFirmware(CFile& image) {
    // A request to close the window waits for the end of the run, so that the writing
    // is never cut short and the log shows the whole run.
    struct CloseWaits {
        explicit CloseWaits(CKestaKeyboardUpdateDlg& window) : dlg(window) {
            dlg.m_bWritingFlash = true;
        }
        ~CloseWaits() {
            dlg.m_bWritingFlash = false;
            if (std::exchange(dlg.m_bCloseDeferred, false))
                dlg.done(dlg.m_deferredResult);
        }
        CKestaKeyboardUpdateDlg& dlg;
    } closeWaits(*this);

    {
        const ScopedDisable connectOff(*m_btnConnect);
        // An image the 16-bit page fields cannot carry, or one that ends inside the
        // two pages sent last, would leave the keyboard erased: refused before
        // anything more is sent. The whole image is read before the erase, so a bad
        // file cannot leave the keyboard half-written.
        const CFileStatus status = image.GetStatus();
        if (const std::string refusal = ImageSizeError(status.m_size); !refusal.empty())
            AddLog(refusal);
        else if (std::optional<std::vector<std::uint8_t>> bytes = ReadImage(image, status))
            EraseAndWrite(*this, FlashImage(std::move(*bytes)));
        else
            AddLog("ERROR! Failed to read file!");
    }
    ClearDeviceInfo();
    RefreshDeviceInfo();
}

void CKestaKeyboardUpdateDlg::done(int result) {
    if (m_bWritingFlash) {
        m_bCloseDeferred = true;
        m_deferredResult = result;
        return;
    }
    QDialog::done(result);
}
