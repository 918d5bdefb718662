// SPDX-License-Identifier: MIT
// The window's page loop against the bare one, on the same mailbox file: each page one
// block written; the window's loop then moves the progress bar and processes the
// pending messages (MainWindowReport, with the main window and the progress window up,
// the progress window made, shown and destroyed within the time), the bare loop does
// nothing more. By default the largest image, 65,535 pages, as the Linux window's
// benchmark writes. Rounds are paired, and the median of the rounds' ratios is printed;
// the goal is at most 1.05. Not a test: run it by hand under Wine with a display, in a
// prefix made by wine-run (which lets Wine manage its windows: without a window manager,
// hiding the progress window would wait two seconds for one):
//   tests/win32/with-display cmake/wine-run PREFIX win32_page_loop_bench.exe [PAGES [ROUNDS]]
#include "device/Mailbox.h"
#include "win32/KestaKeyboardUpdateDlg.h"
#include "win32/MainWindowReport.h"

#include <algorithm>
#include <chrono>
#include <commctrl.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr char kMailboxDir[] = "C:\\";
constexpr char kMailboxPath[] = "C:\\VARARIVE.SYS";

using Clock = std::chrono::steady_clock;

double WritePages(std::uint32_t pages, OperationReport* report) {
    Page data{};
    const auto start = Clock::now();
    if (report)
        report->PagesStarted(pages);
    for (std::uint32_t page = 0; page < pages; ++page) {
        data[0] = static_cast<std::uint8_t>(page);
        BuildWritePage(g_command, static_cast<std::uint16_t>(page), data);
        if (!MailboxWriteBlock(g_command)) {
            std::fprintf(stderr, "win32_page_loop_bench: page %u was not written\n", page);
            std::exit(1);
        }
        if (report)
            report->PageWritten({static_cast<int>((page + 1) * 100ull / pages), page + 1, pages});
    }
    if (report)
        report->PagesEnded();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const std::uint32_t pages = argc > 1 ? static_cast<std::uint32_t>(std::atoi(argv[1])) : 65535;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    std::ofstream(kMailboxPath, std::ios::binary) << std::string(4096, '\0');
    DWORD serial = 0;
    GetVolumeInformationA(kMailboxDir, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0);
    if (!OpenMailbox({kMailboxDir, "VUZODEVODOZ", {}, serial})) {
        std::fprintf(stderr, "win32_page_loop_bench: %s cannot be opened\n", kMailboxPath);
        return 1;
    }

    CKestaKeyboardUpdateDlg window;
    window.Create(nullptr);
    ShowWindow(window.m_hWnd, SW_SHOW);
    MainWindowReport report(window);

    std::vector<double> ratios;
    std::printf("round  bare s  window s  ratio\n");
    for (int round = 0; round < rounds; ++round) {
        // Which loop goes first alternates, so that neither always meets a warmer file.
        double bare = 0;
        double windowed = 0;
        if (round % 2 == 0) {
            bare = WritePages(pages, nullptr);
            windowed = WritePages(pages, &report);
        } else {
            windowed = WritePages(pages, &report);
            bare = WritePages(pages, nullptr);
        }
        ratios.push_back(windowed / bare);
        std::printf("%5d  %6.3f  %8.3f  %5.3f\n", round + 1, bare, windowed, ratios.back());
    }
    std::printf("median ratio of %d rounds of %u pages: %.3f (goal: at most 1.05)\n", rounds, pages,
                Median(ratios));
    window.DestroyWindow();
    g_mailboxFile.Close();
    std::remove(kMailboxPath);
    return 0;
}
