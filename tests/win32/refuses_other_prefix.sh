#!/usr/bin/env bash
# In a Wine prefix that tools/wine/prepare-prefix.sh did not make (as someone's own
# would be), preparing it, the Windows suite and a journey all refuse to run and
# leave its recovery records alone; told to run there anyway, the suite puts back
# what its tests changed. Usage: refuses_other_prefix.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$build/refuses-other-prefix
rm -rf "$out"
mkdir -p "$out"
suite=$build/bin/quillmarsh_win32_tests.exe
key='HKCU\Software\Quillmarsh'

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Someone's own prefix, with a recovery record in it (env.sh for run_wine only).
source "$root/tools/wine/env.sh"
export WINEPREFIX=$out/someones-prefix WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
unset QUILLMARSH_TESTS_ON_THIS_PC
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
run_wine wineboot -i >/dev/null 2>&1
run_wine reg add "$key\\Recovery" /v Plan /t REG_SZ /d 381b4222-f694-41f0-9685-ff5bb260df2e /f >/dev/null 2>&1
record() {
    rm -f "$out/record.reg"
    run_wine reg export "$key" "$out/record.reg" /y >/dev/null 2>&1 || fail "the recovery record is gone"
    sha256sum <"$out/record.reg"
}
before=$(record)

echo "preparing it is refused"
status=0
QUILLMARSH_WINEPREFIX=$WINEPREFIX "$root/tools/wine/prepare-prefix.sh" >"$out/prepare.log" 2>&1 || status=$?
cat "$out/prepare.log"
[ $status != 0 ] || fail "prepare-prefix.sh accepted someone's prefix"
grep -q 'did not make' "$out/prepare.log" || fail "no reason given"
[ ! -e "$WINEPREFIX/.quillmarsh-ready" ] || fail "the prefix was marked as ready"

echo "the Windows suite refuses to run"
status=0
run_wine "$suite" >"$out/suite.log" 2>&1 || status=$?
cat "$out/suite.log"
[ $status = 2 ] || fail "the suite exited with $status, expected 2"
grep -q 'refusing to run' "$out/suite.log" || fail "no reason given"
grep -q 'QUILLMARSH_TESTS_ON_THIS_PC=1' "$out/suite.log" || fail "no word on how to run it anyway"
! grep -q '\[ RUN' "$out/suite.log" || fail "a test ran"

echo "a journey refuses to run"
status=0
QUILLMARSH_WINEPREFIX=$WINEPREFIX bash "$root/tests/e2e/startup.test.sh" "$build" >"$out/journey.log" 2>&1 ||
    status=$?
cat "$out/journey.log"
[ $status != 0 ] || fail "the journey ran"
grep -q 'private Wine prefix' "$out/journey.log" || fail "no reason given"
[ "$(record)" = "$before" ] || fail "the recovery record changed"

echo "told to run here, the suite's registry tests put back the record they delete"
status=0
QUILLMARSH_TESTS_ON_THIS_PC=1 run_wine "$suite" --gtest_filter='Win32RecoveryRecords.*:Win32Registry.*' \
    >"$out/suite-here.log" 2>&1 || status=$?
tail -n 3 "$out/suite-here.log"
[ $status = 0 ] || fail "the suite exited with $status (see $out/suite-here.log)"
grep -q '\[ RUN .*Win32RecoveryRecords' "$out/suite-here.log" || fail "the recovery record tests did not run"
[ "$(record)" = "$before" ] || fail "the recovery record changed"
echo "PASS"
