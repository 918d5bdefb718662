// SPDX-License-Identifier: MIT
// A small file class with the semantics the mailbox and the firmware reader need:
// explicit open modes, unbuffered opening, exclusive opening, and errors raised as
// CFileException. The platform files (linux/, windows/) say what each means there:
// O_DIRECT and an advisory lock on Linux, FILE_FLAG_NO_BUFFERING and share mode 0 on
// Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>

class CFileException : public std::exception {
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    CFileException(Cause cause, int osError, std::string path);

#ifdef _WIN32
    // Maps a GetLastError() value to the cause that describes it best.
    static Cause CauseFromLastError(unsigned long osError);
#else
    // Maps an errno value to the cause that describes it best.
    static Cause CauseFromErrno(int osError);
#endif

    Cause m_cause;
    long m_lOsError; // errno, or GetLastError() on Windows
    std::string m_strFileName;

    // "<what went wrong> (<OS error text>): <path>", for the error box.
    const std::string& Description() const {
        return m_description;
    }
    const char* what() const noexcept override {
        return m_description.c_str();
    }

private:
    std::string m_description;
};

// A point in time as the file system gives it. Seconds and nanoseconds are kept apart:
// nanoseconds since the epoch in 64 bits end in 2262, and files can be dated later.
struct FileTime {
    std::int64_t seconds = 0;     // since the epoch, negative before 1970
    std::int32_t nanoseconds = 0; // into that second, 0 to 999'999'999
    bool operator==(const FileTime&) const = default;
};

// What the file system says about an open file.
struct CFileStatus {
    std::uint64_t m_size = 0;
    FileTime m_mtime;           // last modification
    std::uint64_t m_volume = 0; // the file system the file lives on (Windows: its serial)
    bool operator==(const CFileStatus&) const = default;
};

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        // Without a share flag the file is opened exclusively: an advisory lock is
        // taken at once, and the open fails when somebody else holds one.
        shareDenyNone = 0x0040,
        osNoBuffer = 0x10000,
        // A symbolic link in the last component is refused instead of followed.
        osNoFollow = 0x100000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    // Closes the file if it is still open; a failing close is not reported here.
    ~CFile();

    // Never creates or truncates, and opens regular files only: anything else is
    // refused without being opened, since opening a device node can act on the
    // device. Returns false on any failure, and the object stays closed; when error
    // is given it is filled with the cause.
    bool Open(const std::string& path, unsigned flags, CFileException* error = nullptr);

    // The following throw CFileException on an OS error.
    std::uint64_t Seek(std::int64_t offset, SeekPosition from);
    void SeekToBegin() { Seek(0, begin); }
    // Reads into as much of buffer as the file gives; returns the count read, 0 at the
    // end of the file.
    unsigned Read(std::span<std::uint8_t> buffer);
    // Writes all of bytes; a short write is an error (diskFull).
    void Write(std::span<const std::uint8_t> bytes);
    // The same at a position from the start, each platform in its fastest way: where
    // the file position is afterwards differs (Linux: where it was, one pwrite;
    // Windows: after the bytes, a seek and a write). Callers that go on by position
    // seek first.
    void WriteAt(std::span<const std::uint8_t> bytes, std::uint64_t offset);
    std::uint64_t GetLength() const;
    CFileStatus GetStatus() const;
    // Whether the open file lives on this filesystem, as CFileStatus::m_volume names
    // it. False when the file cannot be looked at.
    bool IsOnFileSystem(std::uint64_t fileSystem) const;
    // Marks the object closed first, then throws if the OS reported an error.
    void Close();

    const std::string& GetFilePath() const { return m_strFileName; }

private:
    // One system call moves the whole of a transfer: at most an image of 16 MiB here.
    static unsigned TransferSize(std::size_t size) {
        if (size > std::numeric_limits<unsigned>::max())
            throw std::length_error("a file transfer of 4 GiB or more");
        return static_cast<unsigned>(size);
    }

public:
#ifdef _WIN32
    bool IsOpen() const {
        return m_hFile != nullptr;
    }

private:
    [[noreturn]] void ThrowLastError() const;
    // Throws unless the transfer succeeded and moved all count bytes.
    void CheckWritten(bool succeeded, unsigned long put, unsigned count) const;

    // The HANDLE, null when closed; void* so that this header needs no <windows.h>.
    void* m_hFile = nullptr;
#else
    bool IsOpen() const {
        return m_fd >= 0;
    }
    // The user id that owns the open file itself. Throws CFileException.
    unsigned OwnerId() const;

private:
    [[noreturn]] void ThrowErrno(int osError) const;
    // Throws unless the transfer's result says all count bytes were written.
    void CheckWritten(long put, unsigned count) const;

    int m_fd = -1;
#endif
    std::string m_strFileName;
};
