// SPDX-License-Identifier: MIT
// Windows: CreateFileW. Exclusive opening is share mode 0, which the system enforces
// for every other opener; unbuffered opening is FILE_FLAG_NO_BUFFERING, which needs
// sector-aligned buffers, offsets and counts (g_command is aligned, and the mailbox
// moves whole 512-byte blocks at offset 0). A refused link is a reparse point opened
// as itself (FILE_FLAG_OPEN_REPARSE_POINT) and then turned down.
#include "device/CFile.h"

#include "device/OsErrorText.h"
#include "device/windows/WideText.h"

#include <utility>
#include <windows.h>

namespace {

constexpr std::int64_t kFileTimeTicksPerSecond = 10'000'000;
// 1601-01-01, where FILETIME counts from, to 1970-01-01, in seconds.
constexpr std::int64_t kFileTimeToUnixSeconds = 11'644'473'600;

// Why a file with these attributes cannot be opened as a mailbox or an image, or
// ERROR_SUCCESS for a plain file. The links of Linux are reparse points here: symbolic
// links, junctions and mount points alike.
DWORD NotRegularFileError(DWORD attributes, bool refuseReparsePoints) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return ERROR_ACCESS_DENIED;
    if (refuseReparsePoints && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return ERROR_CANT_RESOLVE_FILENAME;
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return ERROR_INVALID_PARAMETER;
    return ERROR_SUCCESS;
}

// A handle closed when it goes, until it is handed on.
class OpenHandle {
public:
    explicit OpenHandle(HANDLE handle) : m_handle(handle) {}
    ~OpenHandle() {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    OpenHandle(const OpenHandle&) = delete;
    OpenHandle& operator=(const OpenHandle&) = delete;

    HANDLE Get() const { return m_handle; }
    HANDLE Release() { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }

private:
    HANDLE m_handle;
};

FileTime UnixFileTime(const FILETIME& time) {
    const std::int64_t ticks =
        static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime) -
        kFileTimeToUnixSeconds * kFileTimeTicksPerSecond;
    // Rounded down, so that the nanoseconds count forward also before 1970.
    std::int64_t seconds = ticks / kFileTimeTicksPerSecond;
    std::int64_t rest = ticks % kFileTimeTicksPerSecond;
    if (rest < 0) {
        --seconds;
        rest += kFileTimeTicksPerSecond;
    }
    return {seconds, static_cast<std::int32_t>(rest * 100)};
}

// The serial is asked of the volume itself, as the drive enumeration asks it of a root
// path: the one in BY_HANDLE_FILE_INFORMATION is the same on Windows, but 0 under Wine.
bool VolumeSerialOf(HANDLE file, DWORD& serial) {
    return GetVolumeInformationByHandleW(file, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0);
}

} // namespace

std::string OsErrorText(int osError) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(osError), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0)
        return "error " + std::to_string(osError);
    std::wstring_view message(text, length);
    // The system's messages end in a full stop and a line break; the description goes on.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L'.' || message.back() == L' '))
        message.remove_suffix(1);
    std::string result = Utf8FromWide(message);
    LocalFree(text);
    return result;
}

CFileException::Cause CFileException::CauseFromLastError(unsigned long osError) {
    switch (osError) {
    case ERROR_SUCCESS:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_DRIVE:
    case ERROR_CANT_RESOLVE_FILENAME:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
    case ERROR_INVALID_PARAMETER:
        return invalidFile;
    case ERROR_NEGATIVE_SEEK:
    case ERROR_SEEK_ON_DEVICE:
        return badSeek;
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_IO_DEVICE:
        return hardIO;
    case ERROR_SHARING_VIOLATION:
        return sharingViolation;
    case ERROR_LOCK_VIOLATION:
        return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    default:
        return genericException;
    }
}

CFile::~CFile() {
    if (IsOpen())
        CloseHandle(m_hFile);
}

bool CFile::Open(const std::string& path, unsigned flags, CFileException* error) {
    const auto fail = [&](DWORD osError) {
        if (error)
            *error = CFileException(CFileException::CauseFromLastError(osError),
                                    static_cast<int>(osError), path);
        return false;
    };
    if (IsOpen())
        return fail(ERROR_BUSY);

    const std::wstring widePath = WideFromUtf8(path);
    const bool refuseReparsePoints = flags & osNoFollow;
    // Looked at before the open: opening a device (a serial port, a disk) can already
    // act on it. The open file is looked at again, in case the path changed in between.
    const DWORD attributes = GetFileAttributesW(widePath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return fail(GetLastError());
    if (const DWORD osError = NotRegularFileError(attributes, refuseReparsePoints))
        return fail(osError);

    DWORD access = GENERIC_READ;
    if (flags & modeReadWrite)
        access = GENERIC_READ | GENERIC_WRITE;
    else if (flags & modeWrite)
        access = GENERIC_WRITE;
    const DWORD share =
        (flags & shareDenyNone) ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : 0;
    DWORD options = FILE_ATTRIBUTE_NORMAL;
    if (flags & osNoBuffer)
        options |= FILE_FLAG_NO_BUFFERING;
    if (refuseReparsePoints)
        options |= FILE_FLAG_OPEN_REPARSE_POINT;
    OpenHandle handle(
        CreateFileW(widePath.c_str(), access, share, nullptr, OPEN_EXISTING, options, nullptr));
    if (handle.Get() == INVALID_HANDLE_VALUE)
        return fail(GetLastError());

    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle.Get(), &info))
        return fail(GetLastError());
    if (GetFileType(handle.Get()) != FILE_TYPE_DISK)
        return fail(ERROR_INVALID_PARAMETER);
    if (const DWORD osError = NotRegularFileError(info.dwFileAttributes, refuseReparsePoints))
        return fail(osError);

    m_hFile = handle.Release();
    m_strFileName = path;
    return true;
}

void CFile::ThrowLastError() const {
    const DWORD osError = GetLastError();
    throw CFileException(CFileException::CauseFromLastError(osError), static_cast<int>(osError),
                         m_strFileName);
}

std::uint64_t CFile::Seek(std::int64_t offset, SeekPosition from) {
    static_assert(begin == FILE_BEGIN && current == FILE_CURRENT && end == FILE_END);
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    LARGE_INTEGER position{};
    if (!SetFilePointerEx(m_hFile, distance, &position, static_cast<DWORD>(from)))
        ThrowLastError();
    return static_cast<std::uint64_t>(position.QuadPart);
}

unsigned CFile::Read(std::span<std::uint8_t> buffer) {
    DWORD got = 0;
    if (!ReadFile(m_hFile, buffer.data(), TransferSize(buffer.size()), &got, nullptr))
        ThrowLastError();
    return got;
}

void CFile::Write(std::span<const std::uint8_t> bytes) {
    const unsigned count = TransferSize(bytes.size());
    DWORD put = 0;
    const bool succeeded = WriteFile(m_hFile, bytes.data(), count, &put, nullptr);
    CheckWritten(succeeded, put, count);
}

void CFile::WriteAt(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
    // Positioned first, then one plain WriteFile: the mailbox takes every block this
    // way, so this is the path a flash write spends its time in. A write with an
    // OVERLAPPED offset does the same in one call, but costs several times as much
    // under Wine (a 65,535-page flash took twice as long as a bare loop of
    // SetFilePointer and WriteFile), and asking for the position and putting it back
    // around it costs two more calls per block. So the position is left after the
    // bytes, where the platform's own write leaves it.
    Seek(static_cast<std::int64_t>(offset), begin);
    Write(bytes);
}

void CFile::CheckWritten(bool succeeded, unsigned long put, unsigned count) const {
    if (!succeeded)
        ThrowLastError();
    if (put != count)
        throw CFileException(CFileException::diskFull, 0, m_strFileName);
}

std::uint64_t CFile::GetLength() const {
    return GetStatus().m_size;
}

CFileStatus CFile::GetStatus() const {
    BY_HANDLE_FILE_INFORMATION info{};
    DWORD serial = 0;
    if (!GetFileInformationByHandle(m_hFile, &info) || !VolumeSerialOf(m_hFile, serial))
        ThrowLastError();
    return {(std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
            UnixFileTime(info.ftLastWriteTime), serial};
}

bool CFile::IsOnFileSystem(std::uint64_t fileSystem) const {
    DWORD serial = 0;
    return VolumeSerialOf(m_hFile, serial) && serial == fileSystem;
}

void CFile::Close() {
    if (!IsOpen())
        return;
    const HANDLE handle = std::exchange(m_hFile, nullptr);
    const std::string path = std::exchange(m_strFileName, {});
    if (!CloseHandle(handle)) {
        const DWORD osError = GetLastError();
        throw CFileException(CFileException::CauseFromLastError(osError), static_cast<int>(osError),
                             path);
    }
}
