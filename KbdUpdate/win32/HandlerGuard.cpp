// SPDX-License-Identifier: MIT
#include "win32/HandlerGuard.h"

#include "res/StringTable.h"
#include "res/resource.h"
#include "win32/MessageBox.h"

#include <exception>
#include <string>

void RunGuarded(HWND owner, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        // CFileException::what() is its description: cause, OS error text and path.
        ShowMessageBox(owner, error.what(), ApplicationName(), MB_ICONSTOP);
    } catch (...) {
        ShowMessageBox(owner, LoadResourceString(IDS_UNKNOWN_ERROR), ApplicationName(),
                       MB_ICONSTOP);
    }
}
