// SPDX-License-Identifier: MIT
#include "device/CFile.h"

#include "device/OsErrorText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Why a file of this kind cannot be opened, or 0 for a regular file.
int NotRegularFileError(const struct stat& info) {
    if (S_ISREG(info.st_mode))
        return 0;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    // A link shows up here only after lstat; ELOOP is also what open reports for one under
    // O_NOFOLLOW.
    return S_ISLNK(info.st_mode) ? ELOOP : EINVAL;
}

} // namespace

std::string OsErrorText(int osError) {
    return std::strerror(osError);
}

CFileException::Cause CFileException::CauseFromErrno(int osError) {
    switch (osError) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return accessDenied;
    case EBADF:
    case EINVAL:
        return invalidFile;
    case ESPIPE:
        return badSeek;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
        return hardIO;
    // flock with LOCK_NB reports this when somebody else holds the lock, so Open's lock failure
    // ends up here.
    case EWOULDBLOCK:
    case ETXTBSY:
        return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return genericException;
    }
}

CFile::~CFile() {
    // The result of close is dropped because a destructor must not throw; call Close first to
    // learn of a failure.
    if (IsOpen())
        ::close(m_fd);
}

bool CFile::Open(const std::string& path, unsigned flags, CFileException* error) {
    // The error number comes in by value, so building the exception cannot disturb it. A null
    // error pointer is allowed: the caller then learns only that it failed.
    const auto fail = [&](int osError) {
        if (error)
            *error = CFileException(CFileException::CauseFromErrno(osError), osError, path);
        return false;
    };
    // Opening over an open file would lose the old descriptor and leak it with its lock.
    if (IsOpen())
        return fail(EBUSY);

    const bool followLinks = !(flags & osNoFollow);
    // Looked at before the open: opening a device node or a FIFO can already act on
    // it. The open file is looked at again, in case the path changed in between.
    struct stat info {};
    // lstat looks at the link itself, so with osNoFollow a link is refused even when it leads to a
    // regular file.
    if ((followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0)
        return fail(errno);
    if (const int osError = NotRegularFileError(info); osError != 0)
        return fail(osError);

    // With neither write flag the file is opened for reading.
    int mode = O_RDONLY;
    if (flags & modeReadWrite)
        mode = O_RDWR;
    else if (flags & modeWrite)
        mode = O_WRONLY;
    // O_DIRECT goes around the page cache; file systems commonly demand that buffer address,
    // offset and length are aligned to the block size then.
    if (flags & osNoBuffer)
        mode |= O_DIRECT;
    // Catches a link that took the file's place after the lstat above.
    if (!followLinks)
        mode |= O_NOFOLLOW;
    // Non-blocking until the file is known to be regular: a FIFO put in place after
    // the look above would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return fail(errno);

    // errno counts only if fstat itself failed; otherwise the kind of the file now open decides.
    const int osError = ::fstat(fd, &info) != 0 ? errno : NotRegularFileError(info);
    if (osError != 0) {
        ::close(fd);
        return fail(osError);
    }
    // Back to blocking transfers now that the open cannot hang any more.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    // The lock is advisory: it holds off others who also use flock, not every reader or writer.
    // LOCK_NB fails at once instead of waiting for the holder.
    if (!(flags & shareDenyNone) && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int lockError = errno;
        ::close(fd);
        return fail(lockError);
    }
    // Set after the last check, so a failed Open leaves the object closed and ready for another
    // try.
    m_fd = fd;
    m_strFileName = path;
    return true;
}

void CFile::ThrowErrno(int osError) const {
    throw CFileException(CFileException::CauseFromErrno(osError), osError, m_strFileName);
}

std::uint64_t CFile::Seek(std::int64_t offset, SeekPosition from) {
    // from goes to lseek unchanged, so the values of SeekPosition have to match SEEK_SET, SEEK_CUR
    // and SEEK_END.
    const off_t position = ::lseek(m_fd, offset, from);
    if (position < 0)
        ThrowErrno(errno);
    return static_cast<std::uint64_t>(position);
}

// A transfer interrupted by a signal before it moved anything is simply repeated.
template <typename Transfer> ssize_t RetriedOnInterrupt(Transfer transfer) {
    ssize_t moved;
    do {
        moved = transfer();
    } while (moved < 0 && errno == EINTR);
    return moved;
}

unsigned CFile::Read(std::span<std::uint8_t> buffer) {
    const unsigned count = TransferSize(buffer.size());
    // A single transfer: it may return fewer bytes than asked for, and 0 at the end of the file.
    // Callers have to look at the count.
    const ssize_t got = RetriedOnInterrupt([&] { return ::read(m_fd, buffer.data(), count); });
    if (got < 0)
        ThrowErrno(errno);
    return static_cast<unsigned>(got);
}

void CFile::Write(std::span<const std::uint8_t> bytes) {
    const unsigned count = TransferSize(bytes.size());
    CheckWritten(RetriedOnInterrupt([&] { return ::write(m_fd, bytes.data(), count); }), count);
}

void CFile::WriteAt(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
    const unsigned count = TransferSize(bytes.size());
    CheckWritten(RetriedOnInterrupt([&] {
                     // pwrite leaves the file position alone, so a later Read or Write carries on
                     // where it was.
                     return ::pwrite(m_fd, bytes.data(), count, static_cast<off_t>(offset));
                 }),
                 count);
}

void CFile::CheckWritten(long put, unsigned count) const {
    // errno is still that of the transfer, provided nothing that can change it runs in between.
    if (put < 0)
        ThrowErrno(errno);
    // A short write sets no errno, hence the 0: 200 of 512 bytes written throws diskFull, and
    // those 200 bytes stay in the file.
    if (static_cast<unsigned long>(put) != count)
        throw CFileException(CFileException::diskFull, 0, m_strFileName);
}

std::uint64_t CFile::GetLength() const {
    return GetStatus().m_size;
}

CFileStatus CFile::GetStatus() const {
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
        ThrowErrno(errno);
    // The modification time keeps its nanoseconds, and st_dev is the same number IsOnFileSystem
    // compares.
    return {static_cast<std::uint64_t>(info.st_size),
            {info.st_mtim.tv_sec, static_cast<std::int32_t>(info.st_mtim.tv_nsec)},
            static_cast<std::uint64_t>(info.st_dev)};
}

unsigned CFile::OwnerId() const {
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
        ThrowErrno(errno);
    return info.st_uid;
}

bool CFile::IsOnFileSystem(std::uint64_t fileSystem) const {
    struct stat file {};
    // Asks the open descriptor, not the path, so a later mount over the path cannot change the
    // answer. A failed fstat counts as no.
    return ::fstat(m_fd, &file) == 0 && static_cast<std::uint64_t>(file.st_dev) == fileSystem;
}

void CFile::Close() {
    if (!IsOpen())
        return;
    // Forgotten before the close: Linux releases the descriptor even when close reports an error,
    // and a second close could hit a number already reused. The name is kept aside for the
    // exception.
    const int fd = std::exchange(m_fd, -1);
    const std::string path = std::exchange(m_strFileName, {});
    if (::close(fd) != 0) {
        const int osError = errno;
        throw CFileException(CFileException::CauseFromErrno(osError), osError, path);
    }
}
