#define FUSE_USE_VERSION 35
#include "FuseServer.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fuse.h>
#include <iostream>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kImagePath = "/disk.img";
static_assert(kImagePath.substr(1) == std::string_view(kImageFileName));

DiskImage& Image() {
    return *static_cast<DiskImage*>(fuse_get_context()->private_data);
}

int GetAttributes(const char* path, struct stat* info, fuse_file_info*) {
    *info = {};
    if (std::strcmp(path, "/") == 0) {
        info->st_mode = S_IFDIR | 0700;
        info->st_nlink = 2;
    } else if (path == kImagePath) {
        info->st_mode = S_IFREG | 0600;
        info->st_nlink = 1;
        info->st_size = static_cast<off_t>(Image().Size());
    } else {
        return -ENOENT;
    }
    return 0;
}

int ReadDirectory(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
                  fuse_readdir_flags) {
    if (std::strcmp(path, "/") != 0)
        return -ENOENT;
    for (const char* name : {".", "..", kImageFileName})
        fill(buffer, name, nullptr, 0, fuse_fill_dir_flags{});
    return 0;
}

int Open(const char* path, fuse_file_info* file) {
    if (path != kImagePath)
        return -ENOENT;
    if (file->flags & O_TRUNC)
        return -EPERM;
    // Bypass the page cache: each loop-device request must become one call here, in
    // order, while the caller waits for it.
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

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info*) {
    return Guarded([&] {
        return Image().Read(std::span(reinterpret_cast<std::uint8_t*>(buffer), size),
                            static_cast<std::uint64_t>(offset));
    });
}

int Write(const char*, const char* data, size_t size, off_t offset, fuse_file_info*) {
    return Guarded([&] {
        return Image().Write(std::span(reinterpret_cast<const std::uint8_t*>(data), size),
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

} // namespace

int ServeImage(DiskImage& image, const std::string& mountPoint) {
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
    return fuse_main(static_cast<int>(argv.size()), argv.data(), &operations, &image);
}
