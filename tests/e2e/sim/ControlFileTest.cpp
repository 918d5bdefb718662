#include "ControlFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Replaces the file the way the fixture and the README say to: write, then rename.
void Replace(const std::filesystem::path& path, const std::string& text) {
    auto temporary = path;
    temporary += ".new";
    std::ofstream(temporary) << text;
    std::filesystem::rename(temporary, path);
}

} // namespace

TEST(ControlFile, ReportsEachReplacementOnce) {
    TempDir dir;
    const auto path = dir / "control";
    ControlFile control(path);

    const auto missing = control.Poll();
    ASSERT_TRUE(missing) << "the first look counts as a change";
    EXPECT_FALSE(missing->unplugAfterBlocks);
    EXPECT_FALSE(control.Poll());

    Replace(path, "unplug_after=2\n");
    const auto first = control.Poll();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->unplugAfterBlocks, 2u);
    EXPECT_FALSE(control.Poll());

    // The same text written again still restarts the counting.
    Replace(path, "unplug_after=2\n");
    EXPECT_TRUE(control.Poll());

    Replace(path, "unplug_after=two\n");
    EXPECT_FALSE(control.Poll()) << "a file that does not parse changes nothing";
    EXPECT_FALSE(control.Poll());

    std::filesystem::remove(path);
    const auto removed = control.Poll();
    ASSERT_TRUE(removed);
    EXPECT_FALSE(removed->unplugAfterBlocks);
}
