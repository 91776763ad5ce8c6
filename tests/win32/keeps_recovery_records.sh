#!/usr/bin/env bash
# The whole Windows suite, run with recovery records present, leaves them exactly
# as they were: HKCU\Software\Quillmarsh is exported before and after and compared
# byte for byte (names, types and data). Usage: keeps_recovery_records.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/wine/env.sh"
"$root/tools/wine/prepare-prefix.sh"
out=$build/keeps-recovery-records
mkdir -p "$out"
source "$root/tests/win32/program_key_lib.sh" "$out" # key, fail, export_key, seed, put back at the end

run_wine reg delete "$key" /f >/dev/null 2>&1 || true
seed Plan REG_SZ 381b4222-f694-41f0-9685-ff5bb260df2e
seed Controls REG_SZ on
seed BrowserSession REG_BINARY 0102030405060708090a0b0c0d0e0f10
seed Note REG_EXPAND_SZ '%TEMP%\quillmarsh'
export_key "$out/before.reg"
grep -qx '"Plan"="381b4222-f694-41f0-9685-ff5bb260df2e"' "$out/before.reg.txt" || fail "the seeded record is not there"

echo "the Windows suite, with recovery records present"
suite_status=0
"$root/tools/wine/run-in-wine.sh" "$build/bin/quillmarsh_win32_tests.exe" >"$out/suite.log" 2>&1 || suite_status=$?
tail -n 3 "$out/suite.log"
[ $suite_status = 0 ] || fail "the suite exited with $suite_status (see $out/suite.log)"

run_wine reg query "$key\\Recovery" >/dev/null 2>&1 || fail "the suite deleted $key\\Recovery"
export_key "$out/after.reg"
if ! cmp -s "$out/before.reg" "$out/after.reg"; then
    diff "$out/before.reg.txt" "$out/after.reg.txt" >&2 || true
    fail "$key differs after the suite"
fi
echo "$key is as it was:"
sed -n '/Recovery/,$p' "$out/after.reg.txt"
echo "PASS"
