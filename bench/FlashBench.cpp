// SPDX-License-Identifier: MIT
// Flash write speed: the window's real firmware update on a 65,535-page image (the
// core's update reporting to the main window, bar and event processing included)
// against a plain loop that writes the same 512-byte blocks with O_DIRECT to the same
// mailbox file, side by side, round after round, with the ratio of the two. Both are
// timed from the erase to the last page.
//
//   FlashBench [--keyboard] [--rounds N] [--dir DIR]
//
// The window paints on the Qt platform QT_QPA_PLATFORM names (offscreen by default);
// scripts/bench-flash runs it on the offscreen platform and under Xvfb.
// Without --keyboard the mailbox is a file VARARIVE.SYS in DIR (default: this
// benchmark's build directory) on the machine's disk. With --keyboard it is the
// VARARIVE.SYS of the keyboard drive that FindKeyboardDrive() finds, e.g. the
// simulated keyboard brought up by scripts/sim-up. The image is kept in DIR.
#include "BenchImage.h"
#include "Median.h"
#include "PlainFlashLoop.h"
#include "TimedReport.h"
#include "core/FirmwareUpdate.h"
#include "device/CFile.h"
#include "device/DriveDiscovery.h"
#include "device/Mailbox.h"
#include "protocol/FlashImage.h"
#include "ui/KestaKeyboardUpdateDlg.h"
#include "ui/MainWindowReport.h"

#include <QApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Options {
    bool keyboard = false;
    int rounds = 3;
    std::filesystem::path dir = KESTA_BENCH_DIR;
};

Options ParseOptions(int argc, char* argv[]) {
    Options options;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg == "--keyboard")
            options.keyboard = true;
        else if (arg == "--rounds" && k + 1 < argc)
            options.rounds = std::max(1, std::atoi(argv[++k]));
        else if (arg == "--dir" && k + 1 < argc)
            options.dir = argv[++k];
        else
            throw std::invalid_argument("usage: FlashBench [--keyboard] [--rounds N] [--dir DIR]");
    }
    return options;
}

std::string MailboxPath(const Options& options) {
    if (!options.keyboard) {
        const std::filesystem::path path = options.dir / kMailboxFileName;
        if (!std::filesystem::exists(path))
            WriteBenchFile(path, std::vector<std::uint8_t>(4096));
        return path.string();
    }
    const std::string root = FindKeyboardDrive();
    if (root.empty())
        throw std::runtime_error("no keyboard drive (bring one up with scripts/sim-up)");
    return root + kMailboxFileName;
}

using TimedMainWindowReport = TimedReport<MainWindowReport>;

double WriteFirmwareSeconds(CKestaKeyboardUpdateDlg& dlg, const std::string& imagePath) {
    TimedMainWindowReport report(dlg);
    UpdateFirmwareFromFile(imagePath, report);
    return report.Seconds();
}

int Run(const Options& options) {
    const std::vector<std::uint8_t> bytes = BenchImage();
    const std::filesystem::path imagePath = options.dir / "flash-bench-image.bin";
    WriteBenchFile(imagePath, bytes);
    const FlashImage image(bytes);
    const std::string mailboxPath = MailboxPath(options);

    CFileException error(CFileException::none, 0, {});
    if (!g_mailboxFile.Open(mailboxPath, kMailboxOpenFlags, &error))
        throw std::runtime_error(error.Description());
    g_pfnWriteBlock = MailboxWriteBlock;
    g_pfnReadBlock = MailboxReadBlock;
    CKestaKeyboardUpdateDlg dlg;
    dlg.show();
    QCoreApplication::processEvents();

    const unsigned blocks = image.PageCount() + 2;
    std::printf("Flash write of a %u-page image (%llu bytes): %u blocks to %s\n", image.PageCount(),
                static_cast<unsigned long long>(image.Length()), blocks, mailboxPath.c_str());
    std::printf("Qt platform: %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("%-6s %18s %22s %8s\n", "round", "WriteFirmware [s]", "plain O_DIRECT [s]",
                "ratio");
    std::vector<double> real, plain;
    for (int round = 1; round <= options.rounds; ++round) {
        // Alternate which goes first, so neither always finds the device warmed up.
        if (round % 2) {
            real.push_back(WriteFirmwareSeconds(dlg, imagePath.string()));
            plain.push_back(PlainFlashLoopSeconds(mailboxPath, image));
        } else {
            plain.push_back(PlainFlashLoopSeconds(mailboxPath, image));
            real.push_back(WriteFirmwareSeconds(dlg, imagePath.string()));
        }
        std::printf("%-6d %18.3f %22.3f %8.3f\n", round, real.back(), plain.back(),
                    real.back() / plain.back());
        std::fflush(stdout);
    }
    const double realMedian = Median(real), plainMedian = Median(plain);
    std::printf("%-6s %18.3f %22.3f %8.3f\n", "median", realMedian, plainMedian,
                realMedian / plainMedian);
    // Each round's two runs follow each other closely; the median of their ratios
    // is the least disturbed by the machine's load drifting between rounds.
    std::vector<double> ratios;
    for (std::size_t k = 0; k < real.size(); ++k)
        ratios.push_back(real[k] / plain[k]);
    std::printf("%-6s %18s %22s %8.3f\n", "paired", "", "", Median(ratios));
    // The fastest round of each is the one least disturbed by the rest of the machine.
    const double realBest = *std::ranges::min_element(real);
    const double plainBest = *std::ranges::min_element(plain);
    std::printf("%-6s %18.3f %22.3f %8.3f\n", "best", realBest, plainBest, realBest / plainBest);
    std::printf("per block: WriteFirmware %.1f us, plain O_DIRECT %.1f us\n",
                realMedian * 1e6 / blocks, plainMedian * 1e6 / blocks);
    g_mailboxFile.Close();
    std::filesystem::remove(imagePath);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        return Run(ParseOptions(argc, argv));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "FlashBench: %s\n", error.what());
        return 1;
    }
}
