// SPDX-License-Identifier: MIT
#include "ControlFile.h"

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor on every way out of Poll().
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

std::optional<std::string> ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0)
            text.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0)
            return text;
        else if (errno != EINTR)
            return std::nullopt;
    }
}

} // namespace

ControlFile::Identity ControlFile::Stat() const {
    // lstat: a link put in the file's place is a change of its own, never followed.
    struct stat info {};
    if (::lstat(m_path.c_str(), &info) != 0)
        return {};
    // The inode tells a renamed-in replacement apart even when size and the coarse
    // file times happen to match the previous version.
    return {true, info.st_dev, info.st_ino, info.st_size,
            std::int64_t{info.st_ctim.tv_sec} * 1'000'000'000 + info.st_ctim.tv_nsec};
}

std::optional<Faults> ControlFile::Poll() {
    const Identity current = Stat();
    if (m_lastSeen == current)
        return std::nullopt;
    m_lastSeen = current;
    if (!current.exists)
        return Faults{};

    // The simulator runs as root and the file may belong to a test user, who could put
    // a link to any file or a FIFO in its place: no links followed, no waiting for a
    // writer, and nothing but a regular file read.
    const Descriptor file(
        ::open(m_path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        Ignore("not a regular file");
        return std::nullopt;
    }
    const auto text = ReadAll(file.Get());
    if (!text) {
        Ignore("cannot be read");
        return std::nullopt;
    }
    try {
        return ParseFaults(*text);
    } catch (const std::invalid_argument&) {
        // The parser's message quotes the line, and the file might be anyone's: the
        // log names the file only.
        Ignore("does not parse (see sim/README.md)");
        return std::nullopt;
    }
}

void ControlFile::Ignore(const char* why) const {
    std::cerr << "kesta-keyboard-sim: ignoring " << m_path.string() << ": " << why
              << "; the faults stay as they were\n";
}
