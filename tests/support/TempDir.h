// SPDX-License-Identifier: MIT
// A fresh directory that goes away, with everything in it, when the object does.
// Under the system's temporary directory by default; tests that open files unbuffered
// (O_DIRECT, which tmpfs refuses) pass a directory on a disk filesystem, such as the
// build tree's KESTA_TEST_SCRATCH_DIR. Plain standard C++, so that the Windows build's
// tests use it too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

class TempDir {
public:
    explicit TempDir(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
        std::filesystem::create_directories(base);
        // create_directory is atomic and says whether it made the directory: a name
        // another process took first is not used, another is drawn.
        std::random_device seed;
        std::mt19937_64 names(seed());
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::filesystem::path candidate = base / ("kesta-test-" + NameFrom(names()));
            if (std::filesystem::create_directory(candidate)) {
                // Only this user, as mkdtemp leaves it: the tests that run steps as
                // another user open up what they share themselves.
                std::filesystem::permissions(candidate, std::filesystem::perms::owner_all);
                m_path = std::move(candidate);
                return;
            }
        }
        throw std::runtime_error("no new temporary directory could be made in " + base.string());
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    static std::string NameFrom(std::uint64_t number) {
        constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::string name;
        for (int k = 0; k < 8; ++k, number /= 36)
            name += kLetters[number % 36];
        return name;
    }

    std::filesystem::path m_path;
};
