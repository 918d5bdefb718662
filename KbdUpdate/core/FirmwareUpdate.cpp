// SPDX-License-Identifier: MIT
#include "core/FirmwareUpdate.h"

#include "core/DeviceInfo.h"
#include "core/OperationReport.h"
#include "core/WriteMode.h"
#include "device/CFile.h"
#include "device/Mailbox.h"
#include "device/SleepInhibitor.h"

#include <span>
#include <utility>
#include <vector>

namespace {

constexpr char kReadFailure[] = "ERROR! Failed to read file!";

// Runs `end` when the scope is left, however it is left.
template <typename End> class AtScopeEnd {
public:
    explicit AtScopeEnd(End end) : m_end(std::move(end)) {}
    ~AtScopeEnd() { m_end(); }
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;

private:
    End m_end;
};

} // namespace

std::optional<std::vector<std::uint8_t>> ReadImageBytes(CFile& file, const CFileStatus& before) {
    std::vector<std::uint8_t> bytes(before.m_size);
    try {
        file.SeekToBegin();
        std::size_t filled = 0;
        while (filled < bytes.size()) {
            const unsigned got = file.Read(std::span(bytes).subspan(filled));
            if (got == 0)
                return std::nullopt;
            filled += got;
        }
        if (file.GetStatus() != before)
            return std::nullopt;
    } catch (const CFileException&) {
        // The update reports every failure to read the image the same way.
        return std::nullopt;
    }
    return bytes;
}

namespace {

std::string PageFailureLine(std::uint16_t page) {
    return "ERROR! Failed to write flash page number " + std::to_string(page) + "!";
}

// Sends the pages in their order; the page that failed, which is logged, or nothing.
std::optional<std::uint16_t> WritePages(const FlashImage& image, OperationReport& report) {
    const std::uint32_t pageCount = image.PageCount();
    report.PagesStarted(pageCount);
    const AtScopeEnd pagesEnded([&report] { report.PagesEnded(); });
    std::uint64_t bytesWritten = 0;
    for (std::uint32_t index = 0; index < pageCount; ++index) {
        const std::uint16_t page = image.PageSentAt(index);
        BuildWritePage(g_command, page, image.PageData(page));
        if (!g_pfnWriteBlock(g_command)) {
            report.Log(PageFailureLine(page));
            return page;
        }
        bytesWritten += image.BytesInPage(page);
        report.PageWritten({ProgressPercent(bytesWritten, image.Length()), index + 1, pageCount});
    }
    return std::nullopt;
}

FirmwareOutcome EraseAndWrite(const FlashImage& image, OperationReport& report) {
    if (SendWriteEnable() != 0) {
        report.Log(kWriteModeFailure);
        return {FirmwareOutcome::writeModeFailed, kWriteModeFailure, std::nullopt, std::nullopt};
    }
    report.Log("Flash erase started.");
    // From the erase to the last page the keyboard has no working firmware: a computer
    // that sleeps in between leaves it so. Held until the last page or the failure.
    const SleepInhibitor awake("Kesta Keyboard Update", "Writing keyboard firmware");
    BuildEraseFlash(g_command, image.PageCount());
    if (!g_pfnWriteBlock(g_command)) {
        const std::string failure = "ERROR! Erasing flash failed.";
        report.Log(failure);
        return {FirmwareOutcome::eraseFailed, failure, std::nullopt, std::nullopt};
    }
    report.Log("Flash erase finished successfully.");
    report.Log("Writing flash memory started.");
    if (const std::optional<std::uint16_t> failedPage = WritePages(image, report))
        return {FirmwareOutcome::pageFailed, PageFailureLine(*failedPage), failedPage,
                std::nullopt};
    report.Log("Writing flash memory finished successfully.");
    return {FirmwareOutcome::done, {}, std::nullopt, std::nullopt};
}

} // namespace

ImageLoad ReadFirmwareImage(CFile& file) {
    // An image the 16-bit page fields cannot carry, or one that ends inside the two
    // pages sent last, would leave the keyboard erased: refused before anything more
    // is sent. The whole image is read before the erase, so a bad file cannot leave
    // the keyboard half-written.
    const CFileStatus status = file.GetStatus();
    if (std::string refusal = ImageSizeError(status.m_size); !refusal.empty())
        return {std::nullopt, std::move(refusal)};
    std::optional<std::vector<std::uint8_t>> bytes = ReadImageBytes(file, status);
    if (!bytes)
        return {std::nullopt, kReadFailure};
    return {FlashImage(std::move(*bytes)), {}};
}

FirmwareOutcome ChangeFirmware(const ChooseImage& chooseImage, OperationReport& report) {
    // Write mode before the file dialog, so the keyboard gets it even when the user
    // then cancels.
    if (!SwitchToWriteMode(report))
        return {FirmwareOutcome::writeModeFailed, kWriteModeFailure, std::nullopt, std::nullopt};
    const std::optional<std::string> path = chooseImage();
    if (!path)
        return {FirmwareOutcome::cancelled, {}, std::nullopt, std::nullopt};
    return UpdateFirmwareFromFile(*path, report);
}

FirmwareOutcome UpdateFirmwareFromFile(const std::string& path, OperationReport& report) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
        std::string failure = "ERROR! File open failed (" + path + ")!";
        report.Log(failure);
        return {FirmwareOutcome::fileOpenFailed, std::move(failure), std::nullopt, std::nullopt};
    }
    report.Log("File opened successfully.");
    FirmwareOutcome outcome = WriteFirmware(ReadFirmwareImage(file), report);
    file.Close();
    return outcome;
}

FirmwareOutcome WriteFirmware(const ImageLoad& load, OperationReport& report) {
    FirmwareOutcome outcome{FirmwareOutcome::imageRefused, load.refusal, std::nullopt,
                            std::nullopt};
    report.FirmwareWriting(true);
    {
        const AtScopeEnd writingEnded([&report] { report.FirmwareWriting(false); });
        if (load.image)
            outcome = EraseAndWrite(*load.image, report);
        else
            report.Log(load.refusal);
    }
    ClearDeviceInfo(report);
    outcome.refresh = RefreshDeviceInfo(report);
    return outcome;
}
