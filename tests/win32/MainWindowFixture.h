// SPDX-License-Identifier: MIT
// The main window run modally against the keyboard model: Connect finds the keyboard's
// volume at C:\ (a mailbox file the fixture makes there), and once the window says it is
// connected the model answers in place of that file.
#pragma once

#include "ModelKeyboard.h"
#include "WindowScript.h"
#include "win32/KestaKeyboardUpdateDlg.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

class MainWindowTest : public testing::Test {
protected:
    MainWindowTest();
    ~MainWindowTest() override;

    HWND Main() const { return m_dlg.m_hWnd; }
    HWND Item(int id) const { return GetDlgItem(Main(), id); }
    // A control's text; once the window is gone, as it was when it closed.
    std::wstring Text(int id) const;
    // The window is shown, enabled and no box of it is open.
    bool Idle() const;
    bool Connected() const { return Idle() && Text(IDC_CONNECT) == L"Disconnect"; }
    // The log's messages without their time stamps, in UTF-8.
    std::vector<std::string> LogMessages() const;

    // Runs the window with the script; returns what DoModal returned.
    INT_PTR RunWindow();

    ModelKeyboard keyboard;
    CKestaKeyboardUpdateDlg m_dlg;
    WindowScript script;

private:
    static LRESULT CALLBACK WatchConnectButton(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    static LRESULT CALLBACK WatchMainWindow(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    std::map<int, std::wstring> m_textsAtClose;
};

// A message box as the user met it.
struct BoxSeen {
    std::wstring caption;
    std::wstring text;
    bool icon = false;
    HWND owner = nullptr;
};
// Reads the message box and presses its button.
BoxSeen AnswerMessageBox(HWND box);
