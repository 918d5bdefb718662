// SPDX-License-Identifier: MIT
// The mailbox routines against real files on the build tree's disk, opened
// unbuffered as on the keyboard.
#include "ConnectionStateGuard.h"
#include "TempDir.h"
#include "device/Mailbox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <sys/mount.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Exercises the mailbox routines, CFile and CFileException on real files: block transfers at
// offset 0, the ways an open can fail, and the rule that a mailbox must lie on the file system the
// search saw. The fixture installs the real routines in g_pfnWriteBlock and g_pfnReadBlock. They
// act on whatever g_mailboxFile has open at the time of the call, with g_command as the usual
// buffer, so tests close that file before they inspect it by path or open the next one.
class MailboxTransport : public testing::Test {
protected:
    void SetUp() override {
        const fs::path probe = MakeFile("probe", std::string(kBlockSize, 'p'));
        // Tries an unbuffered open first, because some file systems refuse O_DIRECT. A skip in
        // SetUp also keeps the test body from running, so such a disk gives a skipped test and not
        // a failed one.
        const int fd = ::open(probe.c_str(), O_RDWR | O_DIRECT);
        if (fd < 0)
            GTEST_SKIP() << m_dir.Path() << " refuses unbuffered I/O (" << std::strerror(errno)
                         << ")";
        ::close(fd);
        g_pfnWriteBlock = MailboxWriteBlock;
        g_pfnReadBlock = MailboxReadBlock;
    }

    // The stream is a temporary that closes at the end of its statement, so the content has been
    // handed to the system before the path is returned. A name may contain a subdirectory, which
    // must already exist.
    fs::path MakeFile(const std::string& name, const std::string& content) {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Stream buffer iterators take every byte as it is, zeros and white space included, which
    // formatted reading would not.
    static std::string Contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Hides the global OpenMailbox inside the fixture. Tests that want the one taking a found
    // volume have to write ::OpenMailbox.
    static bool OpenMailbox(const fs::path& path) {
        return g_mailboxFile.Open(path.string(), kMailboxOpenFlags);
    }

    // On the build tree's disk: tmpfs refuses O_DIRECT.
    TempDir m_dir{KESTA_TEST_SCRATCH_DIR};
    // Declared after m_dir and therefore destroyed before it, while the directory still exists.
    ConnectionStateGuard m_restore;
};

// Counts up from the seed and wraps at 256: with seed 9, byte 247 is 0. Blocks with different
// seeds differ in every byte, so a leftover of an earlier block cannot pass for the new one.
CommandBlock Filled(std::uint8_t seed) {
    CommandBlock block;
    for (std::size_t i = 0; i < kBlockSize; ++i)
        block.bytes[i] = static_cast<std::uint8_t>(seed + i);
    return block;
}

TEST_F(MailboxTransport, WritesAtOffsetZeroAndReadsBack) {
    const fs::path path = MakeFile(kMailboxFileName, std::string(4096, 'x'));
    ASSERT_TRUE(OpenMailbox(path));

    g_command = Filled(1);
    EXPECT_TRUE(g_pfnWriteBlock(g_command));
    g_command = Filled(9); // the next block replaces the first at offset 0
    EXPECT_TRUE(g_pfnWriteBlock(g_command));

    // Wiped so that the comparison below can only succeed with bytes that came from the file.
    g_command.bytes.fill(0);
    EXPECT_TRUE(g_pfnReadBlock(g_command));
    EXPECT_EQ(g_command.bytes, Filled(9).bytes);

    g_mailboxFile.Close();
    const std::string onDisk = Contents(path);
    ASSERT_EQ(onDisk.size(), 4096u); // never truncated or extended
    EXPECT_EQ(onDisk.compare(0, kBlockSize, reinterpret_cast<const char*>(Filled(9).bytes.data()),
                             kBlockSize),
              0);
    // The file is longer than a block on purpose: the tail shows that a write touches nothing past
    // the first kBlockSize bytes.
    EXPECT_EQ(onDisk.substr(kBlockSize), std::string(4096 - kBlockSize, 'x'));
}

TEST_F(MailboxTransport, ShortFileReadsAsSuccessAndEmptyFileAsFailure) {
    ASSERT_TRUE(OpenMailbox(MakeFile("short", "reply")));
    g_command.bytes.fill(0xEE);
    // Five bytes are far less than a block, yet the read counts as a success; only a read that
    // yields nothing, as from the empty file below, is a failure. A caller cannot tell from the
    // result how much of the buffer is new.
    EXPECT_TRUE(g_pfnReadBlock(g_command));
    EXPECT_EQ(std::string(g_command.bytes.begin(), g_command.bytes.begin() + 5), "reply");
    g_mailboxFile.Close();

    ASSERT_TRUE(OpenMailbox(MakeFile("empty", "")));
    EXPECT_FALSE(g_pfnReadBlock(g_command));
}

TEST_F(MailboxTransport, ClosedFileGivesFalseForBothRoutines) {
    ASSERT_FALSE(g_mailboxFile.IsOpen());
    // A known pattern, not zeros, so that a failed read that cleared the buffer would be noticed.
    g_command = Filled(3);
    EXPECT_FALSE(MailboxWriteBlock(g_command));
    EXPECT_FALSE(MailboxReadBlock(g_command));
    EXPECT_EQ(g_command.bytes, Filled(3).bytes); // the buffer is left alone
}

TEST_F(MailboxTransport, MissingFileFailsToOpenAndIsNotCreated) {
    const fs::path path = m_dir / kMailboxFileName;
    // Starts with no cause, so the one checked below must have been set by the failed open.
    CFileException error(CFileException::none, 0, {});
    EXPECT_FALSE(g_mailboxFile.Open(path.string(), kMailboxOpenFlags, &error));
    EXPECT_FALSE(g_mailboxFile.IsOpen());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_strFileName, path.string());
}

// Opening a special file can act on it: a FIFO opened for reading lets a writer that
// waits on it go on. It is refused from what the path shows, before any open.
TEST_F(MailboxTransport, SpecialFileIsRefusedWithoutBeingOpened) {
    const fs::path fifo = m_dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    std::promise<void> writerOpened;
    std::future<void> opened = writerOpened.get_future();
    std::thread writer([&] {
        // Blocks until somebody opens the FIFO for reading.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        // Reached only once the open above has returned, so a ready future tells the test that the
        // FIFO found a reader.
        writerOpened.set_value();
        if (fd >= 0)
            ::close(fd);
    });

    CFile file;
    CFileException error(CFileException::none, 0, {});
    // This and the checks after it are EXPECTs: a failed ASSERT would leave the test with the
    // writer thread still running, and destroying a joinable thread ends the program.
    EXPECT_FALSE(file.Open(fifo.string(), CFile::modeRead | CFile::shareDenyNone, &error));
    EXPECT_EQ(error.m_cause, CFileException::invalidFile);
    EXPECT_EQ(opened.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
        << "the FIFO was opened for reading";

    // Lets the writer go.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The read end stays open until the writer has finished. A writer that came to its open only
    // after the read end was closed would block again, and the join would never return.
    writer.join();
    ::close(reader);
}

TEST_F(MailboxTransport, SecondOpenFailsWhileTheFirstHoldsTheFile) {
    const fs::path path = MakeFile(kMailboxFileName, std::string(kBlockSize, 0));
    ASSERT_TRUE(OpenMailbox(path));
    CFile second;
    CFileException error(CFileException::none, 0, {});
    // The conflict arises between two CFile objects of one process, so the hold belongs to the
    // open file and not to the process.
    EXPECT_FALSE(second.Open(path.string(), kMailboxOpenFlags, &error));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);

    g_mailboxFile.Close();
    EXPECT_TRUE(second.Open(path.string(), kMailboxOpenFlags)); // released by the close
}

// The installed routines are not tied to the file that was open first. Since g_mailboxFile is one
// shared object, closing and opening it again is enough to redirect them, and the first file must
// keep its content.
TEST_F(MailboxTransport, AfterReopenTheSameRoutinesActOnTheNewFile) {
    const fs::path first = MakeFile("first", std::string(kBlockSize, 'a'));
    const fs::path second = MakeFile("second", std::string(kBlockSize, 'b'));
    ASSERT_TRUE(OpenMailbox(first));
    g_mailboxFile.Close();
    ASSERT_TRUE(OpenMailbox(second));

    g_command = Filled(5);
    EXPECT_TRUE(g_pfnWriteBlock(g_command));
    g_mailboxFile.Close();
    EXPECT_EQ(Contents(first), std::string(kBlockSize, 'a'));
    EXPECT_EQ(Contents(second),
              std::string(reinterpret_cast<const char*>(Filled(5).bytes.data()), kBlockSize));
}

TEST_F(MailboxTransport, DirectoryIsNotAMailbox) {
    fs::create_directory(m_dir / "dir");
    EXPECT_FALSE(OpenMailbox(m_dir / "dir"));
    EXPECT_FALSE(g_mailboxFile.IsOpen());
}

// The device number of the scratch directory is known only at run time, so the table holds
// functions that derive the search's number from it.
struct FoundFileSystemCase {
    const char* name;
    // The filesystem the search saw, from the mailbox directory's own.
    std::optional<std::uint64_t> (*fileSystem)(std::uint64_t own);
    bool opens;
};

void PrintTo(const FoundFileSystemCase& c, std::ostream* os) {
    *os << c.name;
}

// MailboxTransport already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MailboxOnTheFoundFileSystem : public MailboxTransport,
                                    public testing::WithParamInterface<FoundFileSystemCase> {};

TEST_P(MailboxOnTheFoundFileSystem, OpensOnlyOnTheFileSystemTheSearchSaw) {
    MakeFile(kMailboxFileName, std::string(kBlockSize, 0));
    struct stat root {};
    ASSERT_EQ(::stat(m_dir.Path().c_str(), &root), 0) << std::strerror(errno);
    // Describes the scratch directory as the search would report a volume: root path with a
    // trailing slash, the keyboard's label, and the file system number chosen by the case.
    const MountedVolume found{
        m_dir.Path().string() + '/', kKeyboardVolumeLabel, {}, GetParam().fileSystem(root.st_dev)};

    CFileException error(CFileException::none, 0, {});
    EXPECT_EQ(::OpenMailbox(found, &error), GetParam().opens) << error.Description();
    EXPECT_EQ(g_mailboxFile.IsOpen(), GetParam().opens);
    // On success the cause stays at the none it started with. Both refusals report invalidFile,
    // although the file is there and could be opened.
    EXPECT_EQ(error.m_cause, GetParam().opens ? CFileException::none : CFileException::invalidFile);
}

// An unknown file system is refused just like a different one: without a number to compare, the
// open does not fall back on the path alone.
INSTANTIATE_TEST_SUITE_P(
    FileSystems, MailboxOnTheFoundFileSystem,
    testing::Values(
        FoundFileSystemCase{
            "TheSame", [](std::uint64_t own) -> std::optional<std::uint64_t> { return own; }, true},
        FoundFileSystemCase{
            "Another", [](std::uint64_t own) -> std::optional<std::uint64_t> { return own + 1; },
            false},
        FoundFileSystemCase{
            "Unknown", [](std::uint64_t) -> std::optional<std::uint64_t> { return std::nullopt; },
            false}),
    [](const auto& info) { return std::string(info.param.name); });

// A directory on tmpfs standing for a volume the search found, gone with the object,
// together with whatever was mounted over it.
class TmpfsVolume {
public:
    TmpfsVolume() {
        // A writable array, because mkdtemp replaces the six X characters in place with the name
        // it created.
        char name[] = "/dev/shm/kesta-volume-XXXXXX";
        if (!::mkdtemp(name))
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        m_dir = name;
    }
    ~TmpfsVolume() {
        // The unmount has to come before remove_all, which would otherwise delete the files of the
        // directory mounted here. MNT_DETACH takes the mount out of the tree even while something
        // still uses it.
        if (m_mountedOver)
            ::umount2(m_dir.c_str(), MNT_DETACH);
        fs::remove_all(m_dir);
    }
    // A copy would unmount and remove the same directory a second time.
    TmpfsVolume(const TmpfsVolume&) = delete;
    TmpfsVolume& operator=(const TmpfsVolume&) = delete;

    // What the search reported for it.
    MountedVolume Found() const {
        // Gives the number of whatever is at the path now, so it must be called before MountOver
        // to describe the original volume.
        struct stat info {};
        if (::stat(m_dir.c_str(), &info) != 0)
            throw std::system_error(errno, std::generic_category(), "stat");
        return {m_dir.string() + '/', kKeyboardVolumeLabel, {}, info.st_dev};
    }

    // Puts another filesystem's directory in its place.
    void MountOver(const fs::path& other) {
        if (::mount(other.c_str(), m_dir.c_str(), nullptr, MS_BIND, nullptr) != 0)
            throw std::system_error(errno, std::generic_category(), "mount");
        // Set only after the mount succeeded; when it throws, the destructor has nothing to
        // unmount.
        m_mountedOver = true;
    }

private:
    fs::path m_dir;
    bool m_mountedOver = false;
};

// The keyboard pulled out and another volume mounted in its place between the search
// and the open: the VARARIVE.SYS there is some other file.
TEST_F(MailboxTransport, AnotherVolumeMountedWhereTheKeyboardWasIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting over the volume needs root";
    TmpfsVolume volume;
    const MountedVolume found = volume.Found();
    // On the build tree's disk, which takes the unbuffered open; not on tmpfs.
    fs::create_directory(m_dir / "stick");
    // A mailbox of the right name on a disk that takes the open, so the file system number is the
    // only reason left to refuse it.
    MakeFile("stick/" + std::string(kMailboxFileName), std::string(4096, 's'));
    // The volume is local to the test and is destroyed before the fixture's m_dir, so the mount is
    // gone by the time the directory behind it is removed.
    volume.MountOver(m_dir / "stick");

    CFileException error(CFileException::none, 0, {});
    EXPECT_FALSE(::OpenMailbox(found, &error));
    EXPECT_FALSE(g_mailboxFile.IsOpen());
    EXPECT_EQ(error.m_cause, CFileException::invalidFile);
}

TEST(FileException, DescriptionNamesCauseOsErrorAndPath) {
    const CFileException error(CFileException::hardIO, EIO, "/media/kb/VARARIVE.SYS");
    const std::string text = error.Description();
    EXPECT_NE(text.find("device error"), std::string::npos) << text;
    EXPECT_NE(text.find(std::strerror(EIO)), std::string::npos) << text;
    EXPECT_NE(text.find("/media/kb/VARARIVE.SYS"), std::string::npos) << text;
    // The exception's what text must be the same as its description, so a handler that knows only
    // std::exception still gets cause, system error and path.
    EXPECT_STREQ(error.what(), text.c_str());
}

TEST(FileException, CauseFollowsTheOsError) {
    EXPECT_EQ(CFileException::CauseFromErrno(ENOENT), CFileException::fileNotFound);
    EXPECT_EQ(CFileException::CauseFromErrno(EACCES), CFileException::accessDenied);
    EXPECT_EQ(CFileException::CauseFromErrno(EIO), CFileException::hardIO);
    // A non-blocking flock reports EWOULDBLOCK when another open file holds the lock, hence a
    // sharing violation and not a device error.
    EXPECT_EQ(CFileException::CauseFromErrno(EWOULDBLOCK), CFileException::sharingViolation);
    EXPECT_EQ(CFileException::CauseFromErrno(ENOSPC), CFileException::diskFull);
}

} // namespace
