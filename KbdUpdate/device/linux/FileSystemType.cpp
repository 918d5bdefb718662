// SPDX-License-Identifier: MIT
// Linux: the type the mount table gives the mount at that place, the last one mounted
// there being the one that is seen.
#include "device/FileSystemType.h"

#include <libmount/libmount.h>
#include <memory>

std::optional<std::string> FileSystemTypeAt(const std::string& rootPath) {
    std::string target = rootPath;
    if (target.size() > 1 && target.back() == '/')
        target.pop_back();
    const std::unique_ptr<libmnt_table, decltype(&mnt_unref_table)> table(mnt_new_table(),
                                                                          mnt_unref_table);
    if (!table || mnt_table_parse_mtab(table.get(), nullptr) != 0)
        return std::nullopt;
    libmnt_fs* fs = mnt_table_find_target(table.get(), target.c_str(), MNT_ITER_BACKWARD);
    const char* type = fs ? mnt_fs_get_fstype(fs) : nullptr;
    if (!type)
        return std::nullopt;
    return std::string(type);
}
