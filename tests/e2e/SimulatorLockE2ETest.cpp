// SPDX-License-Identifier: MIT
// The lock of the end-to-end tests used to be /run/lock/kesta-keyboard-sim-tests.lock,
// in a directory everyone can write to: a link prepared there had root create or open
// any file. Whatever lies at that place now is left alone.
#include "SimulatedKeyboardTest.h"
#include "SimulatorLock.h"
#include "TempDir.h"

#include <filesystem>
#include <unistd.h>

namespace {

constexpr char kOldPlace[] = "/run/lock/kesta-keyboard-sim-tests.lock";

// A link at the old place to a file that does not exist yet, in a scratch directory;
// both go when the test ends.
struct PreparedLink {
    TempDir scratch;
    std::filesystem::path target = scratch / "created-through-the-link";
    PreparedLink() { std::filesystem::create_symlink(target, kOldPlace); }
    ~PreparedLink() {
        std::error_code ignored;
        std::filesystem::remove(kOldPlace, ignored);
    }
    PreparedLink(const PreparedLink&) = delete;
    PreparedLink& operator=(const PreparedLink&) = delete;
};

} // namespace

class SimulatorLock : public NeedsSimulator {};

TEST_F(SimulatorLock, LeavesALinkAtTheOldPlaceAlone) {
    if (std::filesystem::exists(std::filesystem::symlink_status(kOldPlace)))
        GTEST_SKIP() << kOldPlace << " exists (an older build's lock?); not replacing it";
    const PreparedLink prepared;

    const int lock = OpenSimulatorLock();
    ::close(lock);

    EXPECT_FALSE(std::filesystem::exists(prepared.target)) << "a file was created through the link";
    ASSERT_TRUE(std::filesystem::is_symlink(kOldPlace));
    EXPECT_EQ(std::filesystem::read_symlink(kOldPlace), prepared.target);
}
