// SPDX-License-Identifier: MIT
#include "ui/HandlerGuard.h"

#include "res/StringTable.h"
#include "res/resource.h"
#include "ui/MessageBox.h"

#include <exception>
#include <string>

namespace {

void ReportFault(QWidget& owner, const std::string& description) {
    ShowMessageBox(owner, description, ApplicationName(), QMessageBox::Critical);
}

} // namespace

void RunGuarded(QWidget& owner, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        // CFileException::what() is its description: cause, OS error text and path.
        ReportFault(owner, error.what());
    } catch (...) {
        ReportFault(owner, LoadResourceString(IDS_UNKNOWN_ERROR));
    }
}
