// SPDX-License-Identifier: MIT
// Waits until a named mutex exists, looked up as the installer looks for the running
// program's:
//   wait-for-mutex.exe NAME SECONDS
// Exits with 0 once it exists, with 1 if it did not appear within SECONDS.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fputws(L"usage: wait-for-mutex.exe NAME SECONDS\n", stderr);
        return 2;
    }
    const ULONGLONG deadline = GetTickCount64() + std::wcstoull(argv[2], nullptr, 10) * 1000;
    for (;;) {
        if (const HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, argv[1])) {
            CloseHandle(mutex);
            return 0;
        }
        if (GetTickCount64() >= deadline) {
            std::fwprintf(stderr, L"wait-for-mutex: no mutex %ls after %ls s\n", argv[1], argv[2]);
            return 1;
        }
        Sleep(50);
    }
}
