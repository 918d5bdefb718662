// SPDX-License-Identifier: MIT
#include "UDisksStandIn.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <systemd/sd-bus.h>

namespace {

// Starts a mock UDisks2 service on a test's private bus and later asks it to unmount the device.
// StartUDisks refuses a path that is no block device, then writes the device's properties as JSON
// text, with strings escaped by the helpers here, and hands that text to the bus.
// UnmountThroughUDisks opens a connection of its own, so the mock has to be running before it is
// called.
std::string Quoted(const std::string& text) {
    std::string json = "\"";
    for (const char character : text) {
        if (character == '"' || character == '\\')
            json += '\\';
        json += character;
    }
    return json + '"';
}

const char* AnswerName(MountAnswer answer) {
    switch (answer) {
    case MountAnswer::refused:
        return "refused";
    case MountAnswer::alreadyMounted:
        return "already_mounted";
    case MountAnswer::reportedElsewhere:
        return "reported_elsewhere";
    case MountAnswer::mounted:
        break;
    }
    return "mounted";
}

} // namespace

void StartUDisks(PrivateSystemBus& bus, const UDisksDevice& device) {
    struct stat info {};
    if (::stat(device.device.c_str(), &info) != 0 || !S_ISBLK(info.st_mode))
        throw std::runtime_error(device.device + " is no block device");
    std::string mountPoints;
    // The separator goes before each point but the first, so an empty list gives [] and /a with /b
    // gives ["/a", "/b"].
    for (const std::string& point : device.mountPoints)
        mountPoints += (mountPoints.empty() ? "" : ", ") + Quoted(point);
    const std::string parameters =
        "{\"device\": " + Quoted(device.device) +
        ", \"device_number\": " + std::to_string(info.st_rdev) +
        ", \"label\": " + Quoted(device.label) + ", \"type\": " + Quoted(device.type) +
        ", \"mount_points\": [" + mountPoints +
        "], \"mount_answer\": " + Quoted(AnswerName(device.mountAnswer)) + "}";
    bus.StartMock(kUDisks, KESTA_DBUS_TEMPLATES "/udisks2.py", parameters);
}

void UnmountThroughUDisks(const std::string& device) {
    sd_bus* bus = nullptr;
    if (sd_bus_open_system(&bus) < 0)
        throw std::runtime_error("no private bus to unmount through");
    const std::unique_ptr<sd_bus, sd_bus* (*)(sd_bus*)> owner(bus, sd_bus_flush_close_unref);
    // The object path ends in the device's file name: /dev/loop7 is addressed as
    // block_devices/loop7.
    const std::string path = "/org/freedesktop/UDisks2/block_devices/" +
                             std::filesystem::path(device).filename().string();
    sd_bus_error error = SD_BUS_ERROR_NULL;
    const int result =
        sd_bus_call_method(bus, kUDisks, path.c_str(), "org.freedesktop.UDisks2.Filesystem",
                           "Unmount", &error, nullptr, "a{sv}", 0);
    // Copied before the error is freed, since the message belongs to the error. The zero passed
    // with a{sv} above sends an empty options dictionary.
    const std::string message = error.message ? error.message : "";
    sd_bus_error_free(&error);
    if (result < 0)
        throw std::runtime_error("Unmount through the stand-in UDisks2 failed: " + message);
}
