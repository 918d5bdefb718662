// SPDX-License-Identifier: MIT
#include "device/windows/Drives.h"

#include "device/windows/WideText.h"

#include <string_view>

std::optional<VolumeInformation> ReadVolumeInformation(const std::string& rootPath) {
    std::wstring root = WideFromUtf8(rootPath);
    if (root.empty() || root.back() != L'\\')
        root += L'\\';
    wchar_t label[MAX_PATH + 1] = {};
    wchar_t fileSystem[MAX_PATH + 1] = {};
    DWORD serial = 0;
    if (!GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, &serial, nullptr, nullptr,
                               fileSystem, MAX_PATH + 1))
        return std::nullopt;
    return VolumeInformation{Utf8FromWide(label), serial, Utf8FromWide(fileSystem)};
}

std::optional<std::string> SubstFolder(char letter) {
    const wchar_t device[] = {static_cast<wchar_t>(letter), L':', L'\0'};
    // The first of the targets is the one in use; the buffer holds several, each ended
    // by a zero, and a last zero after them.
    wchar_t targets[MAX_PATH * 4] = {};
    if (QueryDosDeviceW(device, targets, MAX_PATH * 4) == 0)
        return std::nullopt;
    constexpr std::wstring_view kPathPrefix = L"\\??\\";
    const std::wstring_view target(targets);
    if (!target.starts_with(kPathPrefix))
        return std::nullopt;
    return Utf8FromWide(target.substr(kPathPrefix.size()));
}
