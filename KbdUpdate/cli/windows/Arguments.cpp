// SPDX-License-Identifier: MIT
// Windows: the wide command line split by CommandLineToArgvW, whose rules for quotes and
// backslashes the C runtime follows for argv too.
#include "cli/Arguments.h"

#include "device/windows/WideText.h"

#include <stdexcept>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

std::vector<std::string> Utf8Arguments(int, char*[]) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        throw std::runtime_error("cannot read the command line");
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}
