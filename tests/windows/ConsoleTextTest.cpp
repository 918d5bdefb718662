// SPDX-License-Identifier: MIT
// kesta-keyboard.exe writing to a console of its own: its UTF-8 shows as the letters it
// stands for, whatever output code page the console had, and the console has that page
// again once the tool has ended. Run with the tool's path, on a display (Wine's
// consoles are windows):
//   with-display wine-run PREFIX windows_console_tests.exe kesta-keyboard.exe
#include "device/windows/WideText.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace {

std::wstring g_tool;

// A record in a folder that does not exist: the tool refuses it at once, naming the
// path in its error, and needs no keyboard for that.
constexpr wchar_t kRefusedRecord[] = L"C:\\J\u00fcrgen\\\u043d\u0435\u0442\\record.jsonl";

// The console's text, row after row, each row's blanks at the end left out.
std::wstring ShownText(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(console, &info))
        return L"(no screen buffer)";
    std::wstring text;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(console, line.data(), info.dwSize.X, COORD{0, row}, &read);
        line.resize(read);
        line.erase(line.find_last_not_of(L' ') + 1);
        text += line + L'\n';
    }
    return text;
}

void ClearConsole(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(console, &info);
    DWORD written = 0;
    FillConsoleOutputCharacterW(console, L' ', info.dwSize.X * info.dwSize.Y, COORD{0, 0},
                                &written);
    SetConsoleCursorPosition(console, COORD{0, 0});
}

// Runs the tool with the console as its input, output and errors; its exit status.
DWORD RunToolOnTheConsole(const std::wstring& arguments, HANDLE output, HANDLE input) {
    std::wstring commandLine = L"\"" + g_tool + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process))
        return static_cast<DWORD>(-1);
    WaitForSingleObject(process.hProcess, 30000);
    DWORD status = static_cast<DWORD>(-1);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

class ConsoleText : public testing::TestWithParam<UINT> {
protected:
    void SetUp() override {
        FreeConsole();
        ASSERT_TRUE(AllocConsole());
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        m_output =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
        m_input =
            CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        &inherited, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(m_output, INVALID_HANDLE_VALUE);
        ASSERT_NE(m_input, INVALID_HANDLE_VALUE);
        ClearConsole(m_output);
    }
    void TearDown() override {
        CloseHandle(m_output);
        CloseHandle(m_input);
        FreeConsole();
    }
    HANDLE m_output = INVALID_HANDLE_VALUE;
    HANDLE m_input = INVALID_HANDLE_VALUE;
};

TEST_P(ConsoleText, ShowsThePathsLettersAndLeavesTheUsersCodePage) {
    const UINT userCodePage = GetParam();
    ASSERT_TRUE(SetConsoleOutputCP(userCodePage));

    const DWORD status = RunToolOnTheConsole(
        L"--record \"" + std::wstring(kRefusedRecord) + L"\" info", m_output, m_input);

    EXPECT_EQ(status, 1u);
    const std::wstring shown = ShownText(m_output);
    EXPECT_NE(shown.find(std::wstring(L"Cannot write the record ") + kRefusedRecord),
              std::wstring::npos)
        << "the console shows:\n"
        << Utf8FromWide(shown);
    EXPECT_EQ(GetConsoleOutputCP(), userCodePage);
}

// An English and a Russian system's OEM pages, and a console the user set to UTF-8.
INSTANTIATE_TEST_SUITE_P(UserCodePages, ConsoleText, testing::Values(437u, 866u, 65001u),
                         [](const auto& info) { return "CP" + std::to_string(info.param); });

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fputs("usage: windows_console_tests KESTA-KEYBOARD.EXE\n", stderr);
        return 2;
    }
    // ctest gives the build tree's path, which Wine has on its drive Z:.
    g_tool = WideFromUtf8(argv[1]);
    if (g_tool.starts_with(L"/"))
        g_tool = L"Z:" + g_tool;
    return RUN_ALL_TESTS();
}
