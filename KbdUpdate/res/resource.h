// SPDX-License-Identifier: MIT
// Resource ids: dialog templates, controls, strings, menu commands and the icon.
#pragma once

// Dialog templates
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_KEYBOARDUPDATE_DIALOG = 102;
inline constexpr int IDD_INPUTBOX = 103;
inline constexpr int IDD_PROGRESS = 104;

// Standard dialog commands
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
// Controls without an id of their own (labels, pictures)
inline constexpr int IDC_STATIC = -1;

// Main window
inline constexpr int IDC_CONNECT = 1000;
inline constexpr int IDC_ADDRESS = 1001;
inline constexpr int IDC_BATTERY = 1002;
inline constexpr int IDC_FW_VERSION = 1003;
inline constexpr int IDC_CHANGE_ADDRESS = 1004;
inline constexpr int IDC_CHANGE_BATTERY = 1005;
inline constexpr int IDC_CHANGE_FIRMWARE = 1006;
inline constexpr int IDC_BOOT_VERSION = 1007;
inline constexpr int IDC_UPDATER_VERSION = 1009;
inline constexpr int IDC_LOG = 1010;

// Input box
inline constexpr int IDC_VALUE = 1001;
inline constexpr int IDC_PROMPT = 1005;

// Progress window
inline constexpr int IDC_PROGRESS = 1012;

// Strings and menu commands
inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;

// Strings both windows show (StringTable.cpp)
inline constexpr int IDS_CONNECT = 110;
inline constexpr int IDS_DISCONNECT = 111;
inline constexpr int IDS_INPUT_CAPTION = 112;
inline constexpr int IDS_ADDRESS_PROMPT = 113;
inline constexpr int IDS_CAPACITY_PROMPT = 114;
inline constexpr int IDS_FIRMWARE_FILTER = 115;
inline constexpr int IDS_UNKNOWN_ERROR = 116;

// Icon
inline constexpr int IDR_MAINFRAME = 128;
