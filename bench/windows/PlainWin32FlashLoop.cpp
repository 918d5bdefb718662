// SPDX-License-Identifier: MIT
#include "PlainWin32FlashLoop.h"

#include "UpdateBlocks.h"

#include <malloc.h>
#include <memory>
#include <stdexcept>
#include <windows.h>

namespace {

// Call it straight after the failing API call: GetLastError holds the code only until another call
// on the thread replaces it.
[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + " failed, error " +
                             std::to_string(GetLastError()));
}

} // namespace

double PlainWin32FlashLoopSeconds(const std::wstring& mailboxPath, const FlashImage& image) {
    // Share mode 0 keeps the mailbox to this loop: the open fails while another handle to it is
    // open.
    const HANDLE file =
        CreateFileW(mailboxPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_NO_BUFFERING, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        Fail("CreateFileW of the mailbox");
    // Made after the check, since unique_ptr skips only null and INVALID_HANDLE_VALUE is not null.
    const std::unique_ptr<void, decltype(&CloseHandle)> closer(file, &CloseHandle);
    const std::unique_ptr<CommandBlock, decltype(&_aligned_free)> block(
        static_cast<CommandBlock*>(_aligned_malloc(sizeof(CommandBlock), kBlockAlignment)),
        &_aligned_free);
    if (!block)
        throw std::bad_alloc();
    const auto put = [&] {
        DWORD written = 0;
        // WriteFile moves the file pointer on, so without this the second block would land at
        // offset 512 instead of 0.
        if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
            Fail("SetFilePointer");
        if (!WriteFile(file, block->bytes.data(), kBlockSize, &written, nullptr) ||
            written != kBlockSize)
            Fail("WriteFile");
    };

    return SendUpdateBlocks(*block, image, put);
}
