#!/usr/bin/env bash
# A Windows-suite run that crashes in the middle of a test leaves the program's
# key as the test made it; the next run of the suite puts it back first, from the
# copy of the user's state it keeps on disk. Usage: restores_after_a_crash.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/wine/env.sh"
"$root/tools/wine/prepare-prefix.sh"
out=$build/restores-after-a-crash
mkdir -p "$out"
source "$root/tests/win32/program_key_lib.sh" "$out" # key, fail, export_key, seed, put back at the end
suite=$build/bin/quillmarsh_win32_tests.exe

run_wine reg delete "$key" /f >/dev/null 2>&1 || true
seed Plan REG_SZ 381b4222-f694-41f0-9685-ff5bb260df2e
seed BrowserSession REG_BINARY 0102030405060708090a0b0c0d0e0f10
export_key "$out/before.reg"

echo "a test clears the program's key and the suite crashes"
status=0
"$root/tools/wine/run-in-wine.sh" "$suite" --gtest_also_run_disabled_tests \
    --gtest_filter=Win32UserStateBackup.DISABLED_CrashesAfterClearingTheProgramKey >"$out/crash.log" 2>&1 ||
    status=$?
[ $status = 9 ] || fail "the crashing run ended with $status, expected 9 (see $out/crash.log)"
! run_wine reg query "$key" >/dev/null 2>&1 || fail "the crashing test did not clear $key"

echo "the next run puts the key back before its first test"
status=0
"$root/tools/wine/run-in-wine.sh" "$suite" --gtest_filter=Win32Registry.DeletingAValueThatIsGoneFails \
    >"$out/next.log" 2>&1 || status=$?
cat "$out/next.log"
[ $status = 0 ] || fail "the next run ended with $status"
export_key "$out/after.reg"
if ! cmp -s "$out/before.reg" "$out/after.reg"; then
    diff "$out/before.reg.txt" "$out/after.reg.txt" >&2 || true
    fail "$key differs after the next run"
fi
echo "PASS"
