// SPDX-License-Identifier: MIT
// console-event EVENT PROGRAM.exe: delivers a console control event (2 a closed
// console, 5 a sign-out, 6 a shutdown) to the one running process of that image name,
// as Windows does: a thread started in it at kernelbase's CtrlRoutine, which runs the
// process's handlers. GenerateConsoleCtrlEvent sends only Ctrl+C and Ctrl+Break. Returns
// once the handlers have returned (or the process has ended); exit status 0, or 1 with
// a message when the event could not be delivered.
#include <cstdio>
#include <cstdlib>
#include <windows.h>
// After windows.h, whose types it uses.
#include <tlhelp32.h>

namespace {

int Fail(const char* what) {
    std::fprintf(stderr, "console-event: %s (error %lu)\n", what, GetLastError());
    return 1;
}

// The id of the one process running this image, or 0.
DWORD ProcessNamed(const char* image) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    int count = 0;
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        if (_stricmp(entry.szExeFile, image) == 0) {
            found = entry.th32ProcessID;
            ++count;
        }
    }
    CloseHandle(snapshot);
    return count == 1 ? found : 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: console-event EVENT PROGRAM.exe\n", stderr);
        return 2;
    }
    const DWORD event = static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10));
    const DWORD id = ProcessNamed(argv[2]);
    if (id == 0)
        return Fail("not exactly one process of that name");
    // kernelbase sits at the same address in every process of the session.
    const FARPROC found = GetProcAddress(GetModuleHandleA("kernelbase.dll"), "CtrlRoutine");
    if (!found)
        return Fail("no CtrlRoutine in kernelbase.dll");
    // FARPROC stands for any function: through void* to the one it is.
    const auto routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(found));
    const HANDLE process =
        OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                        PROCESS_VM_WRITE | PROCESS_VM_READ | SYNCHRONIZE,
                    FALSE, id);
    if (!process)
        return Fail("cannot open the process");
    const HANDLE thread =
        CreateRemoteThread(process, nullptr, 0, routine,
                           reinterpret_cast<void*>(static_cast<ULONG_PTR>(event)), 0, nullptr);
    if (!thread)
        return Fail("cannot start the handler thread");
    const HANDLE either[] = {thread, process};
    WaitForMultipleObjects(2, either, FALSE, INFINITE);
    CloseHandle(thread);
    CloseHandle(process);
    return 0;
}
