// A crash in the middle of a test cannot put back what the test changed; the
// next run does, from the copy on disk (user_state.h).
// tests/win32/restores_after_a_crash.sh runs this test on its own and then the
// suite again, and compares the program's key before and after.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

TEST(Win32UserStateBackup, DISABLED_CrashesAfterClearingTheProgramKey) {
    ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quillmarsh"), ERROR_SUCCESS);
    TerminateProcess(GetCurrentProcess(), 9); // no listener runs after this
}

} // namespace
