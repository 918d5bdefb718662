// SPDX-License-Identifier: MIT
// The bare Win32 loop as a program of its own, for benchmarks that run the programs
// they compare as processes under Wine (CliFlashBench --wine): writes IMAGE to the
// keyboard whose mailbox is MAILBOX and prints the seconds from the erase to the last
// page.
//   PlainWin32Flash.exe MAILBOX IMAGE      e.g. V:\VARARIVE.SYS Z:\tmp\image.bin
#include "PlainWin32FlashLoop.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: PlainWin32Flash MAILBOX IMAGE\n");
        return 2;
    }
    try {
        std::ifstream in(argv[2], std::ios::binary);
        if (!in)
            throw std::runtime_error(std::string("cannot open ") + argv[2]);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        if (bytes.empty())
            throw std::runtime_error(std::string("nothing to write in ") + argv[2]);
        const FlashImage image(bytes);
        std::printf("%.3f\n",
                    PlainWin32FlashLoopSeconds(std::filesystem::path(argv[1]).wstring(), image));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "PlainWin32Flash: %s\n", error.what());
        return 1;
    }
}
