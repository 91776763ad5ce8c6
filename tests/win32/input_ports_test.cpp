// The cursor, keyboard and shell adapters against Wine's user32 and shell32.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "os/cursor.h"
#include "os/keyboard.h"
#include "os/shell.h"

namespace {

TEST(Win32Cursor, SetsTheSystemHandAndArrow) {
    os::SetCursorShape(os::CursorShape::Hand);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    os::SetCursorShape(os::CursorShape::Arrow);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

TEST(Win32Keyboard, ReadsShiftFromThisThreadsKeyState) {
    BYTE keys[256] = {};
    ASSERT_TRUE(GetKeyboardState(keys));
    keys[VK_SHIFT] = 0x80;
    ASSERT_TRUE(SetKeyboardState(keys));
    EXPECT_LT(os::GetShiftKeyState(), 0); // the high bit: held down

    keys[VK_SHIFT] = 0;
    ASSERT_TRUE(SetKeyboardState(keys));
    EXPECT_GE(os::GetShiftKeyState(), 0);
}

TEST(Win32Shell, ATargetThatCannotBeOpenedAnswersThirtyTwoOrLess) {
    EXPECT_LE(os::OpenWithShell(nullptr, L"C:\\no such folder\\no such file.quillmarsh-test"), 32);
}

// shell32 is bound at the first call; a program it can start proves the binding
// reaches the real ShellExecuteW. The test browser without arguments only prints
// its usage and ends.
TEST(Win32Shell, AProgramThatCanBeStartedAnswersMoreThanThirtyTwo) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program(path, length);
    program = program.substr(0, program.find_last_of(L'\\')) + L"\\standins\\test_browser.exe";
    EXPECT_GT(os::OpenWithShell(nullptr, program.c_str()), 32);
}

} // namespace
