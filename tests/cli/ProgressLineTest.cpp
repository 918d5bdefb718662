// SPDX-License-Identifier: MIT
// The progress line as a terminal receives it: the first page at once, the last page
// always, a line of its own after a break, and nothing when it is off.
#include "cli/ProgressLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

class ProgressLineTest : public testing::Test {
protected:
    // What the line wrote so far.
    std::string Written() {
        std::fflush(m_file.get());
        std::rewind(m_file.get());
        std::string text;
        for (int c; (c = std::fgetc(m_file.get())) != EOF;)
            text.push_back(static_cast<char>(c));
        return text;
    }
    // The pages of an image of `pageCount` pages, one after the other at full speed.
    static void WriteAll(ProgressLine& line, std::uint32_t pageCount) {
        for (std::uint32_t page = 1; page <= pageCount; ++page)
            line.Show({static_cast<int>(page * 100 / pageCount), page, pageCount});
    }

    std::unique_ptr<std::FILE, decltype(&std::fclose)> m_file{std::tmpfile(), &std::fclose};
};

TEST_F(ProgressLineTest, ShowsTheFirstPageAtOnceAndEndsOnTheLast) {
    ProgressLine line(m_file.get(), true);

    WriteAll(line, 65535);

    const std::string text = Written();
    EXPECT_EQ(text.rfind("\r  0%  page 1 of 65535\r", 0), 0u) << text.substr(0, 60);
    const std::string last = "\r100%  page 65535 of 65535";
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
}

TEST_F(ProgressLineTest, ABreakEndsTheLineAndTheNextRunShowsAtOnce) {
    ProgressLine line(m_file.get(), true);

    line.Show({25, 1, 4});
    line.Break();
    line.Show({50, 1, 2});

    EXPECT_EQ(Written(), "\r 25%  page 1 of 4\n\r 50%  page 1 of 2");
}

TEST_F(ProgressLineTest, ShowsNothingWhenOff) {
    ProgressLine line(m_file.get(), false);

    WriteAll(line, 4);
    line.Break();

    EXPECT_EQ(Written(), "");
}

} // namespace
