// SPDX-License-Identifier: MIT
// The Windows file layer on real files of the C: drive: exclusive and unbuffered
// opening, the causes of failed opens, and the transfers the mailbox makes.
#include "device/Mailbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <windows.h>

namespace fs = std::filesystem;

namespace {

// A new, empty folder for each test, in which MakeFile puts the files the tests open. The mailbox
// functions work on the globals g_mailboxFile and g_command, which outlast a test: a test may
// leave g_mailboxFile open for TearDown to close, and must set up whatever bytes of g_command it
// relies on.
class WindowsFile : public testing::Test {
protected:
    void SetUp() override {
        m_dir =
            fs::temp_directory_path() /
            (std::string("kesta-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before its TearDown may have left files here. Removing a folder that
        // does not exist is no error.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }

    void TearDown() override {
        // The file must be closed before its folder is removed: Windows does not delete a file
        // held open without delete sharing, and remove_all would throw. TearDown also runs after a
        // failed ASSERT, so the next test finds the global closed.
        if (g_mailboxFile.IsOpen())
            g_mailboxFile.Close();
        fs::remove_all(m_dir);
    }

    std::string MakeFile(const std::string& name, const std::string& content) {
        const fs::path path = m_dir / name;
        // Binary mode keeps the content byte for byte. The temporary stream closes at the end of
        // this statement, so no handle of ours is left to stand in the way of an exclusive open.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    // For opens that must fail. If one succeeds, the expectations here fail without ending the
    // test, and the cause is still the `none` that error started with, unless Open sets it.
    static CFileException::Cause CauseOfOpen(const std::string& path, unsigned flags) {
        CFile file;
        CFileException error(CFileException::none, 0, {});
        EXPECT_FALSE(file.Open(path, flags, &error));
        EXPECT_FALSE(file.IsOpen());
        return error.m_cause;
    }

    fs::path m_dir;
};

TEST_F(WindowsFile, ExclusiveOpenKeepsEveryOtherOpenerOutUntilItCloses) {
    const std::string path = MakeFile(kMailboxFileName, std::string(4096, 'x'));
    CFile first;
    ASSERT_TRUE(first.Open(path, kMailboxOpenFlags));

    EXPECT_EQ(CauseOfOpen(path, kMailboxOpenFlags), CFileException::sharingViolation);
    // Share mode 0 refuses readers that would share too, as the window's image reader.
    EXPECT_EQ(CauseOfOpen(path, CFile::modeRead | CFile::shareDenyNone),
              CFileException::sharingViolation);

    // The same path and flags succeed once the first handle is gone, which shows that the refusals
    // above came from that handle alone.
    first.Close();
    CFile second;
    EXPECT_TRUE(second.Open(path, kMailboxOpenFlags));
}

TEST_F(WindowsFile, SharedReadersOpenSideBySide) {
    const std::string path = MakeFile("image.bin", "image");
    CFile first;
    CFile second;
    ASSERT_TRUE(first.Open(path, CFile::modeRead | CFile::shareDenyNone));
    EXPECT_TRUE(second.Open(path, CFile::modeRead | CFile::shareDenyNone));
}

// The block goes to offset 0 wherever the position was, and the position is left after
// it, as a seek and a plain write leave it; the read seeks back by itself.
TEST_F(WindowsFile, UnbufferedMailboxTakesBlocksAtOffsetZeroWhereverThePositionWas) {
    const std::string path = MakeFile(kMailboxFileName, std::string(4096, 'x'));
    ASSERT_TRUE(g_mailboxFile.Open(path, kMailboxOpenFlags));
    // A write at the current position would start at 1024 and end at 1024 + kBlockSize, which the
    // position check below would catch.
    g_mailboxFile.Seek(1024, CFile::begin);

    // The bytes run 1, 4, 7 and so on, wrapping to 0 at index 85 (256). As 3 is odd, the values
    // repeat only after 256 bytes, so a block shifted by less than that would not compare equal.
    for (std::size_t i = 0; i < kBlockSize; ++i)
        g_command.bytes[i] = static_cast<std::uint8_t>(i * 3 + 1);
    // A copy, since g_command is both what is written and where the reply is read into.
    const CommandBlock written = g_command;
    EXPECT_TRUE(MailboxWriteBlock(g_command));
    // Seeking by 0 from the current position moves nothing and returns the position.
    EXPECT_EQ(g_mailboxFile.Seek(0, CFile::current), kBlockSize);

    // Without this, a read that delivered nothing would still find the written bytes in place.
    g_command.bytes.fill(0);
    EXPECT_TRUE(MailboxReadBlock(g_command));
    EXPECT_EQ(g_command.bytes, written.bytes);
    EXPECT_EQ(g_mailboxFile.GetLength(), 4096u);
}

TEST_F(WindowsFile, RefusedWriteGivesFalseAndLeavesTheFile) {
    const std::string path = MakeFile(kMailboxFileName, std::string(4096, 'x'));
    // Opened for reading only, so that the open succeeds and the write is what gets refused.
    // MailboxWriteBlock turns the refusal into false; WriteAt, called directly below, throws and
    // so shows the cause.
    ASSERT_TRUE(g_mailboxFile.Open(path, CFile::modeRead | CFile::osNoBuffer));
    // Differs from the file's 'x', so even a partly written block would show in the last
    // comparison.
    g_command.bytes.fill('w');

    EXPECT_FALSE(MailboxWriteBlock(g_command));
    try {
        g_mailboxFile.WriteAt(g_command.bytes, 0);
        ADD_FAILURE() << "a write to a file opened for reading went through";
    } catch (const CFileException& error) {
        EXPECT_EQ(error.m_cause, CFileException::accessDenied) << error.what();
    }
    g_mailboxFile.Close();
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(4096, 'x'));
}

// A mailbox shorter than a block: what there is counts as a reply.
TEST_F(WindowsFile, ShortMailboxReadsAsSuccess) {
    // 100 bytes fill indexes 0 to 99 of the block; index 100 keeps the zero set before the read.
    ASSERT_TRUE(
        g_mailboxFile.Open(MakeFile(kMailboxFileName, std::string(100, 'r')), kMailboxOpenFlags));
    g_command.bytes.fill(0);
    EXPECT_TRUE(MailboxReadBlock(g_command));
    EXPECT_EQ(g_command.bytes[99], 'r');
    EXPECT_EQ(g_command.bytes[100], 0);
}

// The other side of the limit: 100 bytes count as a reply, 0 bytes do not.
TEST_F(WindowsFile, EmptyMailboxReadsAsFailure) {
    ASSERT_TRUE(g_mailboxFile.Open(MakeFile(kMailboxFileName, ""), kMailboxOpenFlags));
    EXPECT_FALSE(MailboxReadBlock(g_command));
}

struct FailedOpenCase {
    const char* name;
    const char* relativePath;
    CFileException::Cause cause;
};

// WindowsFile is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class WindowsFileRefusals : public WindowsFile,
                            public testing::WithParamInterface<FailedOpenCase> {};

TEST_P(WindowsFileRefusals, GiveTheCauseAndCreateNothing) {
    fs::create_directories(m_dir / "folder");
    const fs::path path = m_dir / GetParam().relativePath;
    EXPECT_EQ(CauseOfOpen(path.string(), kMailboxOpenFlags), GetParam().cause);
    // Only the folder made above may exist afterwards; in the other two cases a file here would
    // mean that the failed open had created it. The string_view makes this a comparison of text,
    // not of pointers.
    EXPECT_EQ(fs::exists(path), std::string_view(GetParam().name) == "Directory");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WindowsFileRefusals,
    testing::Values(FailedOpenCase{"MissingFile", "VARARIVE.SYS", CFileException::fileNotFound},
                    FailedOpenCase{"MissingFolder", "nowhere\\VARARIVE.SYS",
                                   CFileException::badPath},
                    FailedOpenCase{"Directory", "folder", CFileException::accessDenied}),
    [](const auto& info) { return std::string(info.param.name); });

// The status is read while the file stays open: 8 bytes written over the start leave the size at
// 300, and 2 more at the end make it 302.
TEST_F(WindowsFile, StatusFollowsSizeAndWrites) {
    const std::string path = MakeFile("image.bin", std::string(300, 'a'));
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    const CFileStatus before = file.GetStatus();
    EXPECT_EQ(before.m_size, 300u);
    EXPECT_EQ(file.GetStatus(), before);

    file.SeekToBegin();
    file.Write(std::vector<std::uint8_t>(8, 'b'));
    EXPECT_EQ(file.GetStatus().m_size, 300u);
    file.Seek(0, CFile::end);
    file.Write(std::vector<std::uint8_t>(2, 'c'));
    EXPECT_EQ(file.GetStatus().m_size, 302u);
}

TEST_F(WindowsFile, LastWriteTimeIsCountedFromTheUnixEpoch) {
    CFile file;
    ASSERT_TRUE(file.Open(MakeFile("image.bin", "x"), CFile::modeRead));
    const std::int64_t seconds = file.GetStatus().m_mtime.seconds;
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // Five minutes of slack either way; seconds counted from 1601 would be off by more than 11
    // billion.
    EXPECT_LE(std::abs(seconds - now), 300);
}

struct FileTimeCase {
    const char* name;
    FileTime unixTime; // what the status is to give; a multiple of 100 ns, as FILETIME counts
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const FileTimeCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowsFileTimes : public WindowsFile, public testing::WithParamInterface<FileTimeCase> {};

// An image copied from a card with a broken clock may be dated centuries ahead, or back.
TEST_P(WindowsFileTimes, StatusGivesTheSecondsAndNanosecondsTheFileCarries) {
    const std::string path = MakeFile("image.bin", "x");
    const FileTime expected = GetParam().unixTime;
    // FILETIME counts 100 ns from 1601-01-01, 11'644'473'600 seconds before 1970.
    const std::uint64_t ticks =
        static_cast<std::uint64_t>(expected.seconds + 11'644'473'600) * 10'000'000 +
        static_cast<std::uint64_t>(expected.nanoseconds / 100);
    const FILETIME written{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    const HANDLE handle = CreateFileW(fs::path(path).wstring().c_str(), FILE_WRITE_ATTRIBUTES, 0,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << GetLastError();
    const bool set = SetFileTime(handle, nullptr, nullptr, &written);
    // Closed before the assertion, which may leave the test, and before CFile opens the path, as
    // this handle shares with nobody.
    CloseHandle(handle);
    ASSERT_TRUE(set) << GetLastError();

    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    EXPECT_EQ(file.GetStatus().m_mtime.seconds, expected.seconds);
    EXPECT_EQ(file.GetStatus().m_mtime.nanoseconds, expected.nanoseconds);
}

// Year1950 checks that seconds round down before the epoch: 500 ns after -618'105'600 keeps that
// second with nanoseconds 500, where rounding towards zero would give -618'105'599 and a negative
// remainder.
INSTANTIATE_TEST_SUITE_P(
    Dates, WindowsFileTimes,
    testing::Values(FileTimeCase{"TheEpoch", {0, 0}}, FileTimeCase{"Year1950", {-618'105'600, 500}},
                    // Past 2262, where nanoseconds since the epoch no longer fit 64 bits.
                    FileTimeCase{"Year2300", {10'413'792'000, 123'456'700}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsFileException, DescriptionNamesCauseSystemTextAndPath) {
    // No file is opened: the error is built from its code and a path.
    const CFileException error(CFileException::CauseFromLastError(ERROR_FILE_NOT_FOUND),
                               ERROR_FILE_NOT_FOUND, "E:\\VARARIVE.SYS");
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    // The system's own text, whose wording differs between Windows versions and Wine,
    // without its full stop and line break.
    const std::string& text = error.Description();
    const std::string head = "The file could not be found (";
    const std::string tail = "): E:\\VARARIVE.SYS";
    // Strictly greater, so that at least one character of system text lies between head and tail.
    // It must be an ASSERT, as the index below relies on it.
    ASSERT_GT(text.size(), head.size() + tail.size()) << text;
    EXPECT_TRUE(text.starts_with(head)) << text;
    EXPECT_TRUE(text.ends_with(tail)) << text;
    // The last character before the tail. With a head of 29, a system text of 14 and a tail of 18,
    // the size is 61 and the index 42, the end of the system text.
    const char last = text[text.size() - tail.size() - 1];
    EXPECT_NE(last, '.') << text;
    EXPECT_NE(last, '\n') << text;
}

struct CauseCase {
    unsigned long osError;
    CFileException::Cause cause;
};

TEST(WindowsFileException, CauseFollowsTheSystemError) {
    // Two codes share hardIO, and ERROR_NOT_SUPPORTED gives genericException. The loop goes on
    // after a mismatch, and the printed code tells which row failed.
    for (const CauseCase c : {CauseCase{ERROR_PATH_NOT_FOUND, CFileException::badPath},
                              CauseCase{ERROR_ACCESS_DENIED, CFileException::accessDenied},
                              CauseCase{ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
                              CauseCase{ERROR_LOCK_VIOLATION, CFileException::lockViolation},
                              CauseCase{ERROR_NOT_READY, CFileException::hardIO},
                              CauseCase{ERROR_DEVICE_NOT_CONNECTED, CFileException::hardIO},
                              CauseCase{ERROR_DISK_FULL, CFileException::diskFull},
                              CauseCase{ERROR_NOT_SUPPORTED, CFileException::genericException}})
        EXPECT_EQ(CFileException::CauseFromLastError(c.osError), c.cause) << c.osError;
}

} // namespace
