// SPDX-License-Identifier: MIT
#include "device/linux/UDisksFilesystems.h"

#include "device/linux/SystemBus.h"

#include <cstdint>
#include <string_view>

namespace {

// Fetches UDisks2's objects in one call and turns those that carry a filesystem into a list.
// ListUDisksFilesystems walks the objects, ReadObject their interfaces and ReadProperty the
// values, all moving one read position inside the same message. Each container entered must
// therefore be read to its end and left again before the next step. A failed read throws
// UnreadableReply, which the outermost function turns into an empty list.
constexpr char kBlockInterface[] = "org.freedesktop.UDisks2.Block";

// A reply that is not what UDisks2 sends is as good as none.
struct UnreadableReply {};

int Check(int result) {
    if (result < 0)
        throw UnreadableReply{};
    // Zero and positive results are passed on, since the loops use them to tell the end of an
    // array from another element.
    return result;
}

void Enter(sd_bus_message* reply, char type, const char* contents) {
    Check(sd_bus_message_enter_container(reply, type, contents));
}

// Enters the next dictionary entry of the array being read; false at its end.
bool NextEntry(sd_bus_message* reply, const char* contents) {
    return Check(sd_bus_message_enter_container(reply, SD_BUS_TYPE_DICT_ENTRY, contents)) > 0;
}

void Exit(sd_bus_message* reply) {
    Check(sd_bus_message_exit_container(reply));
}

std::string ReadString(sd_bus_message* reply) {
    const char* text = nullptr;
    Check(sd_bus_message_read(reply, "s", &text));
    // The text lies in the message's memory; returning a std::string copies it.
    return text;
}

// Reads one property's variant into `filesystem`, or skips it.
void ReadProperty(sd_bus_message* reply, std::string_view interface, std::string_view name,
                  UDisksFilesystem& filesystem) {
    // The interface is compared too, because a property name is unique only within its interface.
    if (interface == kBlockInterface && name == "IdLabel") {
        Enter(reply, SD_BUS_TYPE_VARIANT, "s");
        filesystem.label = ReadString(reply);
        Exit(reply);
    } else if (interface == kBlockInterface && name == "IdType") {
        Enter(reply, SD_BUS_TYPE_VARIANT, "s");
        filesystem.type = ReadString(reply);
        Exit(reply);
    } else if (interface == kBlockInterface && name == "DeviceNumber") {
        std::uint64_t number = 0;
        Enter(reply, SD_BUS_TYPE_VARIANT, "t");
        Check(sd_bus_message_read(reply, "t", &number));
        Exit(reply);
        filesystem.device = static_cast<dev_t>(number);
    } else if (interface == kUDisksFilesystemInterface && name == "MountPoints") {
        Enter(reply, SD_BUS_TYPE_VARIANT, "aay");
        Enter(reply, SD_BUS_TYPE_ARRAY, "ay");
        // Only whether there is a mount point matters, so each path is skipped unread; an empty
        // array leaves mounted as it was.
        while (Check(sd_bus_message_skip(reply, "ay")) > 0)
            filesystem.mounted = true;
        Exit(reply);
        Exit(reply);
    } else {
        // The value has to be consumed even when unwanted: sd-bus refuses to leave a container
        // that is not at its end, and the caller's Exit would throw.
        Check(sd_bus_message_skip(reply, "v"));
    }
}

// One object's interfaces (a{sa{sv}}); true when it carries a filesystem.
bool ReadObject(sd_bus_message* reply, UDisksFilesystem& filesystem) {
    bool hasFilesystem = false;
    Enter(reply, SD_BUS_TYPE_ARRAY, "{sa{sv}}");
    while (NextEntry(reply, "sa{sv}")) {
        const std::string interface = ReadString(reply);
        // Interfaces may come in any order, so properties are collected before it is known whether
        // the object has a filesystem; the caller drops it if not.
        hasFilesystem = hasFilesystem || interface == kUDisksFilesystemInterface;
        Enter(reply, SD_BUS_TYPE_ARRAY, "{sv}");
        while (NextEntry(reply, "sv")) {
            const std::string name = ReadString(reply);
            ReadProperty(reply, interface, name, filesystem);
            Exit(reply);
        }
        // Leaves the property array, then the interface's dictionary entry.
        Exit(reply);
        Exit(reply);
    }
    Exit(reply);
    return hasFilesystem;
}

} // namespace

std::vector<UDisksFilesystem> ListUDisksFilesystems(sd_bus* bus) {
    const MessagePtr reply =
        CallMethod(bus, kUDisksService, "/org/freedesktop/UDisks2",
                   "org.freedesktop.DBus.ObjectManager", "GetManagedObjects", "");
    // A missing service looks the same to the caller as one that lists no filesystems.
    if (!reply)
        return {};
    std::vector<UDisksFilesystem> filesystems;
    try {
        Enter(reply.get(), SD_BUS_TYPE_ARRAY, "{oa{sa{sv}}}");
        while (NextEntry(reply.get(), "oa{sa{sv}}")) {
            const char* path = nullptr;
            Check(sd_bus_message_read(reply.get(), "o", &path));
            UDisksFilesystem filesystem;
            // Copied, as path points into the reply.
            filesystem.objectPath = path;
            if (ReadObject(reply.get(), filesystem))
                filesystems.push_back(std::move(filesystem));
            Exit(reply.get());
        }
    } catch (const UnreadableReply&) {
        // Filesystems read before the failure are dropped too, so a partial list is not returned.
        return {};
    }
    return filesystems;
}
