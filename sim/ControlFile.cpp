#include "ControlFile.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

ControlFile::Identity ControlFile::Stat() const {
    struct stat info {};
    if (::stat(m_path.c_str(), &info) != 0)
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

    std::ifstream file(m_path);
    std::ostringstream text;
    text << file.rdbuf();
    try {
        return ParseFaults(text.str());
    } catch (const std::invalid_argument& error) {
        std::cerr << "kesta-keyboard-sim: ignoring " << m_path.string() << ": " << error.what()
                  << '\n';
        return std::nullopt;
    }
}
