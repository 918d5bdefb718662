// SPDX-License-Identifier: MIT
// Flash write speed of the window: its firmware update of the largest image, 65,535
// pages, reporting to the main window (the progress window made, moved and destroyed,
// pending messages processed between pages), against the bare Win32 loop
// (bench/windows/PlainWin32FlashLoop.h: CreateFileW, then SetFilePointer and WriteFile
// for each block, no code of this program's), on the same keyboard, round after
// round. Both are timed from the erase to the last page; the window's pages alone, from
// the first to the last, are shown beside. Which one goes first
// alternates; the median of the rounds' ratios is printed, with the smallest and
// largest; the goal is at most 1.05.
//
// Not a test: run it by hand under Wine with a display, against the simulated keyboard
// in its file-level mode on a drive letter (scripts/bench-flash-wine does all of it),
// in a prefix made by wine-run (which lets Wine manage its windows: without a window
// manager, hiding the progress window would wait two seconds for one):
//   tests/win32/with-display cmake/wine-run PREFIX win32_page_loop_bench.exe [ROUNDS]
#include "BenchImage.h"
#include "Median.h"
#include "PlainWin32FlashLoop.h"
#include "TimedReport.h"
#include "core/Connection.h"
#include "core/FirmwareUpdate.h"
#include "device/DriveDiscovery.h"
#include "device/Mailbox.h"
#include "protocol/FlashImage.h"
#include "win32/KestaKeyboardUpdateDlg.h"
#include "win32/MainWindowReport.h"

#include <algorithm>
#include <commctrl.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TimedMainWindowReport = TimedReport<MainWindowReport>;

struct WindowTimes {
    double seconds;      // erase to last page
    double pagesSeconds; // first page to last
};

// Connects as the Connect button does, writes the image as the firmware Change button
// does once the file is read, and disconnects: the mailbox is the bare loop's in turn.
WindowTimes WindowSeconds(CKestaKeyboardUpdateDlg& window, const FlashImage& image) {
    TimedMainWindowReport report(window);
    if (Connect(report).result != ConnectOutcome::connected)
        throw std::runtime_error("the window could not connect to the keyboard");
    const FirmwareOutcome outcome = WriteFirmware(ImageLoad{image, {}}, report);
    Disconnect(report);
    if (outcome.result != FirmwareOutcome::done)
        throw std::runtime_error("the window's update failed: " + outcome.message);
    return {report.Seconds(), report.PagesSeconds()};
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        const std::string root = FindKeyboardDrive();
        if (root.empty())
            throw std::runtime_error("no keyboard drive (see scripts/bench-flash-wine)");
        const std::wstring mailboxPath = std::filesystem::path(root + kMailboxFileName).wstring();
        const FlashImage image(BenchImage());

        CKestaKeyboardUpdateDlg window;
        window.Create(nullptr);
        ShowWindow(window.m_hWnd, SW_SHOW);

        std::printf("Flash write of a %u-page image to %sVARARIVE.SYS, erase to last page\n",
                    image.PageCount(), root.c_str());
        std::printf("%-6s %12s %18s %8s %12s\n", "round", "window [s]", "bare Win32 [s]", "ratio",
                    "pages [s]");
        std::vector<double> ratios;
        for (int round = 1; round <= rounds; ++round) {
            // Alternate which goes first, so neither always finds the keyboard warmed up.
            WindowTimes windowed{};
            double bare = 0;
            if (round % 2) {
                windowed = WindowSeconds(window, image);
                bare = PlainWin32FlashLoopSeconds(mailboxPath, image);
            } else {
                bare = PlainWin32FlashLoopSeconds(mailboxPath, image);
                windowed = WindowSeconds(window, image);
            }
            ratios.push_back(windowed.seconds / bare);
            std::printf("%-6d %12.3f %18.3f %8.3f %12.3f\n", round, windowed.seconds, bare,
                        ratios.back(), windowed.pagesSeconds);
            std::fflush(stdout);
        }
        std::printf("paired median of %d rounds: %.3f (from %.3f to %.3f; goal: at most 1.05)\n",
                    rounds, Median(ratios), *std::ranges::min_element(ratios),
                    *std::ranges::max_element(ratios));
        window.DestroyWindow();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "win32_page_loop_bench: %s\n", error.what());
        return 1;
    }
}
