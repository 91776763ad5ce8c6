// The Windows suite changes the registry, the power scheme and the animation
// settings of the user it runs as, so it runs only in the private Wine prefix of
// tools/wine/prepare-prefix.sh unless told otherwise; either way every test's
// changes are undone after it (UserStateGuard).
#include <windows.h>

#include <gtest/gtest.h>

#include <iostream>

#include "user_state.h"

namespace {

// Written by tools/wine/prepare-prefix.sh into the prefixes it makes.
constexpr wchar_t kPrivatePrefixKey[] = L"Software\\QuillmarshTests";
constexpr wchar_t kPrivatePrefixValue[] = L"PrivatePrefix";
constexpr wchar_t kRunHereVariable[] = L"QUILLMARSH_TESTS_ON_THIS_PC";
constexpr int kRefused = 2;
constexpr int kNotRestored = 4;

bool RunsUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

bool InPrivatePrefix() {
    DWORD marker = 0;
    DWORD bytes = sizeof marker;
    return RegGetValueW(HKEY_LOCAL_MACHINE, kPrivatePrefixKey, kPrivatePrefixValue, RRF_RT_REG_DWORD, nullptr,
                        &marker, &bytes) == ERROR_SUCCESS &&
           marker == 1;
}

bool ToldToRunHere() {
    wchar_t value[4] = L"";
    return GetEnvironmentVariableW(kRunHereVariable, value, 4) == 1 && value[0] == L'1';
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!ToldToRunHere() && !(RunsUnderWine() && InPrivatePrefix())) {
        std::cerr
            << "quillmarsh_win32_tests: refusing to run outside the private Wine prefix of "
               "tools/wine/prepare-prefix.sh.\n"
               "The suite changes HKEY_CURRENT_USER\\Software\\Quillmarsh (the recovery records), the active "
               "power scheme and the animation settings.\n"
               "Run it with 'ctest --preset windows', or set QUILLMARSH_TESTS_ON_THIS_PC=1 to run it here; "
               "each test's changes are then undone after it.\n";
        return kRefused;
    }
    if (!win32_suite::RestoreLeftUserState()) {
        return kNotRestored;
    }
    auto* guard = new win32_suite::UserStateGuard;
    testing::UnitTest::GetInstance()->listeners().Append(guard); // the listener list owns it
    const int result = RUN_ALL_TESTS();
    if (!guard->AllRestored()) {
        std::cerr << "quillmarsh_win32_tests: what a test changed could not all be put back (see above)\n";
        return kNotRestored;
    }
    return result;
}
