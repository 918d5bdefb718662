// SPDX-License-Identifier: MIT
// The application object: starts the program's services, runs the main window modally,
// then the program ends.
#pragma once

class CKestaKeyboardUpdateApp {
public:
    // Builds and runs the main window until it closes. Returns false: there is nothing
    // more to run afterwards.
    bool InitInstance();

    // The program's exit status: 0, or 1 when the start-up failed before the main
    // window could run.
    int ExitInstance() const { return m_nExitCode; }

private:
    int m_nExitCode = 0;
};
