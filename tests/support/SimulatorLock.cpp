// SPDX-License-Identifier: MIT
#include "SimulatorLock.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// As in scripts/sim-state.
constexpr char kBase[] = "/run/kesta-keyboard-sim";
constexpr char kLock[] = "/run/kesta-keyboard-sim/tests.lock";

[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Only root may be able to put anything in the lock's directory: in a directory that
// others can write to, a link prepared in the lock's place would have root create or
// open any file.
void RequireRootsBase() {
    if (::geteuid() == 0 && ::mkdir(kBase, 0755) != 0 && errno != EEXIST)
        ThrowErrno(std::string("mkdir ") + kBase);
    struct stat info {};
    if (::lstat(kBase, &info) != 0)
        ThrowErrno(std::string("lstat ") + kBase);
    if (!S_ISDIR(info.st_mode) || info.st_uid != 0 || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        throw std::runtime_error(std::string(kBase) +
                                 " is not a directory that only root can write to");
}

} // namespace

int OpenSimulatorLock() {
    RequireRootsBase();
    const int fd = ::open(kLock, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0)
        ThrowErrno(std::string("open ") + kLock);
    // Readable by the tests of other users whatever root's umask was.
    if (::geteuid() == 0 && ::fchmod(fd, 0644) != 0) {
        const int error = errno;
        ::close(fd);
        throw std::system_error(error, std::generic_category(), std::string("chmod ") + kLock);
    }
    return fd;
}
