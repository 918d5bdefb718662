// SPDX-License-Identifier: MIT
// Flash write speed of the command-line tool: `kesta-keyboard --quiet flash` of a
// 65,535-page image, run as a process, against a plain loop that writes the same
// 512-byte blocks with O_DIRECT to the same mailbox, side by side, round after round,
// with the ratio of the two. Both are timed from the erase to the last page by the
// simulated keyboard's own trace (the time stamps of the erase block and of the last
// page block it took), so the process start, the image check and Connect's refresh
// count for neither.
//
//   CliFlashBench [--rounds N] [--state-dir DIR] [--tool PATH]
//
// Needs the simulated keyboard up (scripts/sim-up; DIR is its state directory, by
// default /run/kesta-keyboard-sim/default) and kesta-keyboard built beside this
// benchmark (cmake --build BUILD --target kesta-keyboard CliFlashBench).
#include "BenchImage.h"
#include "ChildProcess.h"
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
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Options {
    int rounds = 3;
    std::filesystem::path stateDir = "/run/kesta-keyboard-sim/default";
    std::filesystem::path tool =
        std::filesystem::path(KESTA_BENCH_DIR) / ".." / "KbdUpdate" / "kesta-keyboard";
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
        else
            throw std::invalid_argument(
                "usage: CliFlashBench [--rounds N] [--state-dir DIR] [--tool PATH]");
    }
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

void RunTool(const Options& options, const std::string& mountPoint, const std::string& imagePath) {
    // Its five values would run into the table; its errors still show on stderr.
    ChildProcess tool({options.tool.string(), "--quiet", "--drive", mountPoint, "flash", imagePath},
                      {.output = ChildStream::null});
    const int exitStatus = tool.Wait().exitStatus;
    if (exitStatus != 0)
        throw std::runtime_error("kesta-keyboard flash failed (exit status " +
                                 std::to_string(exitStatus) + ")");
}

int Run(const Options& options) {
    const std::string root = FindKeyboardDrive();
    if (root.empty())
        throw std::runtime_error("no keyboard drive (bring one up with scripts/sim-up)");
    const std::string mountPoint = root.substr(0, root.size() - 1);
    const std::string mailboxPath = root + kMailboxFileName;
    const std::filesystem::path trace = options.stateDir / "user" / "trace";
    if (!std::filesystem::exists(trace))
        throw std::runtime_error("no trace at " + trace.string() + " (see --state-dir)");

    const std::vector<std::uint8_t> bytes = BenchImage();
    const std::filesystem::path imagePath =
        std::filesystem::path(KESTA_BENCH_DIR) / "cli-flash-bench-image.bin";
    WriteBenchFile(imagePath, bytes);
    const FlashImage image(bytes);

    const auto cliSeconds = [&] {
        const std::size_t since = std::filesystem::file_size(trace) / kTraceRecordSize;
        RunTool(options, mountPoint, imagePath.string());
        return TracedSeconds(trace, since);
    };
    const auto plainSeconds = [&] {
        const std::size_t since = std::filesystem::file_size(trace) / kTraceRecordSize;
        PlainFlashLoopSeconds(mailboxPath, image);
        return TracedSeconds(trace, since);
    };

    std::printf("kesta-keyboard flash of a %u-page image to %s, erase to last page, "
                "by the keyboard's trace\n",
                image.PageCount(), mailboxPath.c_str());
    std::printf("%-6s %20s %20s %8s\n", "round", "kesta-keyboard [s]", "plain O_DIRECT [s]",
                "ratio");
    std::vector<double> cli, plain;
    for (int round = 1; round <= options.rounds; ++round) {
        // Alternate which goes first, so neither always finds the device warmed up.
        if (round % 2) {
            cli.push_back(cliSeconds());
            plain.push_back(plainSeconds());
        } else {
            plain.push_back(plainSeconds());
            cli.push_back(cliSeconds());
        }
        std::printf("%-6d %20.3f %20.3f %8.3f\n", round, cli.back(), plain.back(),
                    cli.back() / plain.back());
        std::fflush(stdout);
    }
    const double cliMedian = Median(cli), plainMedian = Median(plain);
    std::printf("%-6s %20.3f %20.3f %8.3f\n", "median", cliMedian, plainMedian,
                cliMedian / plainMedian);
    const double cliBest = *std::ranges::min_element(cli);
    const double plainBest = *std::ranges::min_element(plain);
    std::printf("%-6s %20.3f %20.3f %8.3f\n", "best", cliBest, plainBest, cliBest / plainBest);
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
