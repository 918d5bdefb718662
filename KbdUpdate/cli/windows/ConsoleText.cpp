// SPDX-License-Identifier: MIT
// Windows: a stream that goes to a console is written with WriteConsoleW, which shows
// every letter whatever the console's code page; the user's console is left as it is.
#include "cli/ConsoleText.h"

#include "device/windows/WideText.h"

#include <io.h>
#include <string>
#include <windows.h>

namespace {

// The console a stream goes to, or null when it goes to a file or a pipe.
HANDLE ConsoleOf(std::FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

} // namespace

void WriteText(std::FILE* stream, std::string_view text) {
    const HANDLE console = ConsoleOf(stream);
    if (!console) {
        std::fwrite(text.data(), 1, text.size(), stream);
        // Errors and the log are for now, also in a file or a pipe: a C runtime may
        // buffer stderr there (Wine's does) until the tool ends.
        if (stream == stderr)
            std::fflush(stream);
        return;
    }
    // What the stream holds goes first, so the text keeps its place.
    std::fflush(stream);
    const std::wstring wide = WideFromUtf8(text);
    DWORD written = 0;
    if (!WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr))
        // Through the stream after all, which fails too and says so in its indicator.
        std::fwrite(text.data(), 1, text.size(), stream);
}
