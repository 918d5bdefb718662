// SPDX-License-Identifier: MIT
// What CFileException says, the same on every platform: only the OS error's own text
// comes from the platform.
#include "device/CFile.h"

#include "device/OsErrorText.h"

#include <utility>

namespace {

// Composes the description once, in the constructor, from a sentence for the cause, the system's
// own text and the path, so what() only hands out a finished string. Changing the public m_cause
// or m_lOsError afterwards does not alter that text.
const char* CauseText(CFileException::Cause cause) {
    switch (cause) {
    case CFileException::none:
        return "No error occurred";
    case CFileException::fileNotFound:
        return "The file could not be found";
    case CFileException::badPath:
        return "All or part of the path is invalid";
    case CFileException::tooManyOpenFiles:
        return "Too many files are open";
    case CFileException::accessDenied:
        return "Access to the file was denied";
    case CFileException::invalidFile:
        return "The file could not be used";
    case CFileException::directoryFull:
        return "There are no more directory entries";
    case CFileException::badSeek:
        return "The file position could not be set";
    case CFileException::hardIO:
        return "A device error occurred while the file was accessed";
    case CFileException::sharingViolation:
        return "The file is in use by another program";
    case CFileException::lockViolation:
        return "The file is locked";
    case CFileException::diskFull:
        return "Not all of the data could be written";
    case CFileException::endOfFile:
        return "The end of the file was reached";
    // Leaves the switch for the general sentence below, which also catches values outside the
    // enum.
    case CFileException::genericException:
        break;
    }
    return "An unspecified error occurred";
}

} // namespace

CFileException::CFileException(Cause cause, int osError, std::string path)
    : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(path)) {
    m_description = CauseText(cause);
    // Zero means the system gave no error to quote: invalidFile with 0 and the path /a/b reads
    // "The file could not be used: /a/b".
    if (osError != 0)
        m_description += std::string(" (") + OsErrorText(osError) + ")";
    // Reads the member, because path has been moved from by now.
    if (!m_strFileName.empty())
        m_description += ": " + m_strFileName;
}
