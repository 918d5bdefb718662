// SPDX-License-Identifier: MIT
// Flash write speed of the command-line tool: `kesta-keyboard --quiet flash` of a
// 65,535-page image, run as a process, against a bare loop of the platform's own calls
// that writes the same 512-byte blocks to the same mailbox, side by side, round after
// round, with the ratio of the two. Both are timed from the erase to the last page by
// the simulated keyboard's own trace (the time stamps of the erase block and of the
// last page block it took), so the process start, the image check and Connect's
// refresh count for neither. Which one goes first alternates; the median of the
// rounds' ratios is the figure, given with the smallest and the largest.
//
//   CliFlashBench [--rounds N] [--state-dir DIR] [--tool PATH]
//                 [--wine WINE_RUN PREFIX DRIVE --plain PLAIN_EXE]
//
// On Linux the tool is kesta-keyboard built beside this benchmark (cmake --build BUILD
// --target kesta-keyboard CliFlashBench), the bare loop writes with O_DIRECT in this
// process (PlainFlashLoop.h), and the keyboard is the simulated one of scripts/sim-up
// (DIR is its state directory, by default /run/kesta-keyboard-sim/default).
// With --wine both run under Wine through WINE_RUN in PREFIX, against the simulated
// keyboard in its file-level mode on DRIVE (e.g. V:): --tool is kesta-keyboard.exe and
// the bare loop is PLAIN_EXE, PlainWin32Flash.exe of the Windows build
// (bench/windows). scripts/bench-flash-wine sets that up.
#include "BenchImage.h"
#include "ChildProcess.h"
#include "Median.h"
#include "PlainFlashLoop.h"
#include "Trace.h"
#include "device/DriveDiscovery.h"
#include "device/Mailbox.h"
#include "protocol/CommandBlock.h"
#include "protocol/FlashImage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Runs the programs under Wine: wine-run, its prefix, and the keyboard's drive letter.
struct WineRun {
    std::string wineRun;
    std::string prefix;
    std::string drive;
    std::string plain; // PlainWin32Flash.exe
};

struct Options {
    int rounds = 3;
    std::filesystem::path stateDir = "/run/kesta-keyboard-sim/default";
    std::filesystem::path tool =
        std::filesystem::path(KESTA_BENCH_DIR) / ".." / "KbdUpdate" / "kesta-keyboard";
    std::optional<WineRun> wine;
};

Options ParseOptions(int argc, char* argv[]) {
    Options options;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg == "--rounds" && k + 1 < argc)
            options.rounds = std::max(1, std::atoi(argv[++k]));
        else if (arg == "--state-dir" && k + 1 < argc)
            options.stateDir = argv[++k];
        else if (arg == "--tool" && k + 1 < argc)
            options.tool = argv[++k];
        else if (arg == "--wine" && k + 3 < argc) {
            options.wine = WineRun{argv[k + 1], argv[k + 2], argv[k + 3], {}};
            k += 3;
        } else if (arg == "--plain" && k + 1 < argc && options.wine)
            options.wine->plain = argv[++k];
        else
            throw std::invalid_argument(
                "usage: CliFlashBench [--rounds N] [--state-dir DIR] [--tool PATH] "
                "[--wine WINE_RUN PREFIX DRIVE --plain PLAIN_EXE]");
    }
    if (options.wine && options.wine->plain.empty())
        throw std::invalid_argument("--wine needs --plain PlainWin32Flash.exe");
    return options;
}

// Seconds from the erase to the last page the keyboard took, in the trace records
// from the firstRecord-th on.
double TracedSeconds(const std::filesystem::path& trace, std::size_t firstRecord) {
    std::optional<std::uint64_t> erase, lastPage;
    for (const TraceRecord& record : ReadTrace(trace, firstRecord)) {
        if (record.kind != TraceKind::write || record.error != 0)
            continue;
        if (CodeOf(record.block) == CMD_ERASE_FLASH && !erase)
            erase = record.nanoseconds;
        else if (CodeOf(record.block) == CMD_WRITE_PAGE)
            lastPage = record.nanoseconds;
    }
    if (!erase || !lastPage)
        throw std::runtime_error("the trace shows no erase and pages of this run");
    return static_cast<double>(*lastPage - *erase) / 1e9;
}

// Runs a program to its end; its output would run into the table, its errors still
// show on stderr.
void RunToEnd(std::vector<std::string> argv) {
    std::string command;
    for (const std::string& word : argv)
        command += (command.empty() ? "" : " ") + word;
    ChildProcess program(std::move(argv), {.output = ChildStream::null});
    const int exitStatus = program.Wait().exitStatus;
    if (exitStatus != 0)
        throw std::runtime_error(command + ": exit status " + std::to_string(exitStatus));
}

// What the two sides of a round are, on Linux or under Wine.
struct Contenders {
    std::string mailboxPath; // as the keyboard's side is named in the table's title
    std::string plainName;
    std::function<void()> runTool;
    std::function<void()> runPlain;
};

Contenders LinuxContenders(const Options& options, const std::string& imagePath,
                           const FlashImage& image) {
    const std::string root = FindKeyboardDrive();
    if (root.empty())
        throw std::runtime_error("no keyboard drive (bring one up with scripts/sim-up)");
    const std::string mountPoint = root.substr(0, root.size() - 1);
    const std::string mailboxPath = root + kMailboxFileName;
    return {mailboxPath, "plain O_DIRECT",
            [=, tool = options.tool.string()] {
                RunToEnd({tool, "--quiet", "--drive", mountPoint, "flash", imagePath});
            },
            [=, &image] { PlainFlashLoopSeconds(mailboxPath, image); }};
}

Contenders WineContenders(const Options& options, const std::string& imagePath) {
    const WineRun& wine = *options.wine;
    // Wine's Z: is the root of the Linux file system.
    const std::string windowsImage = "Z:" + imagePath;
    const std::string mailboxPath = wine.drive + "\\" + kMailboxFileName;
    return {mailboxPath, "bare Win32",
            [=, tool = options.tool.string()] {
                RunToEnd({wine.wineRun, wine.prefix, tool, "--quiet", "--drive", wine.drive,
                          "flash", windowsImage});
            },
            [=] {
                RunToEnd({wine.wineRun, wine.prefix, wine.plain, mailboxPath, windowsImage});
            }};
}

int Run(const Options& options) {
    const std::filesystem::path trace = options.stateDir / "user" / "trace";
    if (!std::filesystem::exists(trace))
        throw std::runtime_error("no trace at " + trace.string() + " (see --state-dir)");

    const std::vector<std::uint8_t> bytes = BenchImage();
    const std::filesystem::path imagePath = std::filesystem::absolute(
        std::filesystem::path(KESTA_BENCH_DIR) / "cli-flash-bench-image.bin");
    WriteBenchFile(imagePath, bytes);
    const FlashImage image(bytes);
    const Contenders contenders = options.wine
                                      ? WineContenders(options, imagePath.string())
                                      : LinuxContenders(options, imagePath.string(), image);

    const auto tracedSeconds = [&](const std::function<void()>& run) {
        const std::size_t since = std::filesystem::file_size(trace) / kTraceRecordSize;
        run();
        return TracedSeconds(trace, since);
    };

    std::printf("kesta-keyboard flash of a %u-page image to %s%s, erase to last page, "
                "by the keyboard's trace\n",
                image.PageCount(), contenders.mailboxPath.c_str(),
                options.wine ? " under Wine" : "");
    std::printf("%-6s %20s %20s %8s\n", "round", "kesta-keyboard [s]",
                (contenders.plainName + " [s]").c_str(), "ratio");
    std::vector<double> cli, plain, ratios;
    for (int round = 1; round <= options.rounds; ++round) {
        // Alternate which goes first, so neither always finds the device warmed up.
        if (round % 2) {
            cli.push_back(tracedSeconds(contenders.runTool));
            plain.push_back(tracedSeconds(contenders.runPlain));
        } else {
            plain.push_back(tracedSeconds(contenders.runPlain));
            cli.push_back(tracedSeconds(contenders.runTool));
        }
        ratios.push_back(cli.back() / plain.back());
        std::printf("%-6d %20.3f %20.3f %8.3f\n", round, cli.back(), plain.back(), ratios.back());
        std::fflush(stdout);
    }
    std::printf("%-6s %20.3f %20.3f %8.3f\n", "median", Median(cli), Median(plain),
                Median(cli) / Median(plain));
    // Each round's two runs follow each other closely; the median of their ratios is
    // the least disturbed by the machine's load drifting between rounds.
    std::printf("paired median of %d rounds: %.3f (from %.3f to %.3f; goal: at most 1.05)\n",
                options.rounds, Median(ratios), *std::ranges::min_element(ratios),
                *std::ranges::max_element(ratios));
    std::filesystem::remove(imagePath);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    try {
        return Run(ParseOptions(argc, argv));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "CliFlashBench: %s\n", error.what());
        return 1;
    }
}
