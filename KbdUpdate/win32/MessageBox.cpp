// SPDX-License-Identifier: MIT
#include "win32/MessageBox.h"

#include "device/windows/WideText.h"

#include <string_view>

// Finds the program's name from the path of its own executable and shows one-button message boxes,
// converting between 8-bit text and the wide text Windows takes.
std::string ApplicationName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A path that does not fit returns the full buffer size, so only a smaller length proves
        // it whole.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::wstring_view name = path;
    name.remove_prefix(name.find_last_of(L"\\/") + 1);
    name = name.substr(0, name.rfind(L'.'));
    return Utf8FromWide(name);
}

void ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT icon) {
    MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), MB_OK | icon);
}
