// SPDX-License-Identifier: MIT
#define FUSE_USE_VERSION 35
#include "FuseServer.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <fuse.h>
#include <iostream>
#include <string_view>
#include <vector>

namespace {

// What one mount serves: the root directory with the data file, whose bytes are the
// image's, and, when there is a label, the label file beside it.
struct ServedFiles {
    DiskImage& data;
    std::string dataPath; // "/" and the file's name
    std::string labelText;
    std::string labelPath; // "" when no label file is served
};

ServedFiles& Served() {
    return *static_cast<ServedFiles*>(fuse_get_context()->private_data);
}

bool IsLabel(const char* path) {
    return !Served().labelPath.empty() && path == Served().labelPath;
}

int GetAttributes(const char* path, struct stat* info, fuse_file_info*) {
    *info = {};
    if (std::strcmp(path, "/") == 0) {
        info->st_mode = S_IFDIR | 0700;
        info->st_nlink = 2;
    } else if (path == Served().dataPath) {
        info->st_mode = S_IFREG | 0600;
        info->st_nlink = 1;
        info->st_size = static_cast<off_t>(Served().data.Size());
    } else if (IsLabel(path)) {
        info->st_mode = S_IFREG | 0400;
        info->st_nlink = 1;
        info->st_size = static_cast<off_t>(Served().labelText.size());
    } else {
        return -ENOENT;
    }
    return 0;
}

int ReadDirectory(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
                  fuse_readdir_flags) {
    if (std::strcmp(path, "/") != 0)
        return -ENOENT;
    for (const std::string& served : {Served().dataPath, Served().labelPath}) {
        if (!served.empty())
            fill(buffer, served.c_str() + 1, nullptr, 0, fuse_fill_dir_flags{});
    }
    for (const char* name : {".", ".."})
        fill(buffer, name, nullptr, 0, fuse_fill_dir_flags{});
    return 0;
}

int Open(const char* path, fuse_file_info* file) {
    if (IsLabel(path))
        return (file->flags & O_ACCMODE) == O_RDONLY ? 0 : -EACCES;
    if (path != Served().dataPath)
        return -ENOENT;
    if (file->flags & O_TRUNC)
        return -EPERM;
    // Bypass the page cache: each request of the loop device, or each read and write of
    // the mailbox file, must become one call here, in order, while the caller waits.
    file->direct_io = 1;
    return 0;
}

// No exception may cross libfuse's C frames: one (a trace that cannot be written)
// fails the request instead.
template <typename Transfer> int Guarded(Transfer transfer) {
    try {
        return static_cast<int>(transfer());
    } catch (const std::exception& error) {
        std::cerr << "kesta-keyboard-sim: " << error.what() << '\n';
        return -EIO;
    }
}

int Read(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info*) {
    if (IsLabel(path)) {
        const std::string_view text = Served().labelText;
        if (static_cast<std::size_t>(offset) >= text.size())
            return 0;
        const std::string_view part = text.substr(static_cast<std::size_t>(offset), size);
        std::memcpy(buffer, part.data(), part.size());
        return static_cast<int>(part.size());
    }
    return Guarded([&] {
        return Served().data.Read(std::span(reinterpret_cast<std::uint8_t*>(buffer), size),
                                  static_cast<std::uint64_t>(offset));
    });
}

int Write(const char*, const char* data, size_t size, off_t offset, fuse_file_info*) {
    // Only the data file can be open for writing.
    return Guarded([&] {
        return Served().data.Write(std::span(reinterpret_cast<const std::uint8_t*>(data), size),
                                   static_cast<std::uint64_t>(offset));
    });
}

// The image file is written with pwrite as requests arrive; there is nothing to flush.
int Flush(const char*, fuse_file_info*) {
    return 0;
}
int Sync(const char*, int, fuse_file_info*) {
    return 0;
}

int Serve(ServedFiles& served, const std::string& mountPoint) {
    fuse_operations operations{};
    operations.getattr = GetAttributes;
    operations.readdir = ReadDirectory;
    operations.open = Open;
    operations.read = Read;
    operations.write = Write;
    operations.flush = Flush;
    operations.fsync = Sync;

    std::vector<std::string> arguments{"kesta-keyboard-sim",
                                       "-f",
                                       "-s",
                                       "-o",
                                       "fsname=kesta-keyboard-sim,subtype=kesta",
                                       mountPoint};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    return fuse_main(static_cast<int>(argv.size()), argv.data(), &operations, &served);
}

} // namespace

int ServeImage(DiskImage& image, const std::string& mountPoint) {
    ServedFiles served{image, std::string("/") + kImageFileName, {}, {}};
    return Serve(served, mountPoint);
}

int ServeMailboxFile(DiskImage& mailbox, const std::string& label, const std::string& mountPoint) {
    ServedFiles served{mailbox, std::string("/") + kMailboxFileName, label + '\n',
                       std::string("/") + kWineLabelFileName};
    return Serve(served, mountPoint);
}
