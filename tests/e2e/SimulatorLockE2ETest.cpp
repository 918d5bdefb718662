// SPDX-License-Identifier: MIT
// The lock of the end-to-end tests used to be /run/lock/kesta-keyboard-sim-tests.lock,
// in a directory everyone can write to: a link prepared there had root create or open
// any file. Whatever lies at that place now is left alone.
#include "SimulatedKeyboardTest.h"
#include "SimulatorLock.h"

#include <filesystem>
#include <stdlib.h>
#include <unistd.h>

namespace {

constexpr char kOldPlace[] = "/run/lock/kesta-keyboard-sim-tests.lock";

// Removes the prepared link and its scratch directory when the test ends.
struct PreparedLink {
    std::filesystem::path scratch;
    std::filesystem::path target;
    ~PreparedLink() {
        std::error_code ignored;
        std::filesystem::remove(kOldPlace, ignored);
        std::filesystem::remove_all(scratch, ignored);
    }
};

} // namespace

class SimulatorLock : public NeedsSimulator {};

TEST_F(SimulatorLock, LeavesALinkAtTheOldPlaceAlone) {
    if (std::filesystem::exists(std::filesystem::symlink_status(kOldPlace)))
        GTEST_SKIP() << kOldPlace << " exists (an older build's lock?); not replacing it";
    std::string pattern = (std::filesystem::temp_directory_path() / "kesta-lock-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    PreparedLink prepared{pattern, std::filesystem::path(pattern) / "created-through-the-link"};
    std::filesystem::create_symlink(prepared.target, kOldPlace);

    const int lock = OpenSimulatorLock();
    ::close(lock);

    EXPECT_FALSE(std::filesystem::exists(prepared.target)) << "a file was created through the link";
    ASSERT_TRUE(std::filesystem::is_symlink(kOldPlace));
    EXPECT_EQ(std::filesystem::read_symlink(kOldPlace), prepared.target);
}
