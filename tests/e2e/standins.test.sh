#!/usr/bin/env bash
# The Wine stand-ins answer the program's PowerShell scripts from the machine
# profile as Windows PowerShell would, keep the profile's package list across
# removal and registration, and can be taken out for plain Wine.
source "$(dirname "$0")/lib.sh" "$1"
# The two Store app scripts, from the sources the program is built from.
register_script=$E2E_ROOT/src/changes/app_register_script.ps1
remove_script=$E2E_ROOT/src/changes/app_remove_script.ps1
# The program's inventory script, from the source both are built from: its lines joined.
inventory_script=$(tr -d '\n' <"$E2E_ROOT/src/scan/inventory_script.ps1")
publisher=8wekyb3d8bbwe
catalogue_apps="Microsoft.BingNews Microsoft.BingWeather Microsoft.MicrosoftSolitaireCollection
    Microsoft.WindowsFeedbackHub Microsoft.Getstarted Microsoft.MicrosoftOfficeHub Microsoft.Todos"

# Runs the stand-in with a command text on the command line the program builds;
# sets PS_OUT (bytes as written, CR LF kept, CR shown as \r) and PS_STATUS.
powershell() {
    PS_STATUS=0
    run_wine "$STANDIN_POWERSHELL" -NoProfile -NonInteractive -Command "$1" </dev/null >"$E2E_OUT/ps.out" \
        2>"$E2E_OUT/ps.err" || PS_STATUS=$?
    PS_OUT=$(sed 's/\r$/\\r/' "$E2E_OUT/ps.out")
}
inventory() { powershell "$inventory_script"; }
check_app() { powershell "$(printf "$(cat "$register_script")" "$1" $publisher "$1" 0 "$1")"; }
register_app() { powershell "$(printf "$(cat "$register_script")" "$1" $publisher "$1" 1 "$1")"; }
remove_app() { powershell "$(printf "$(cat "$remove_script")" "$1" "$2" "$1")"; }
full_name() { sed -n "s/^\($1_[^ ]*\) .*/\1/p" "$STANDIN_PROFILE"; }
expect() {
    [ "$PS_STATUS" = "$1" ] || fail "$3: exit code $PS_STATUS, expected $1 (stderr: $(cat "$E2E_OUT/ps.err"))"
    [ "$PS_OUT" = "$2" ] || fail "$3: output '$PS_OUT', expected '$2'"
}
has_line() { grep -qxF -- "$1\\r" <<<"$PS_OUT" || fail "no line '$1' in the inventory output"; }
lacks_line() { ! grep -qxF -- "$1\\r" <<<"$PS_OUT" || fail "line '$1' in the inventory output"; }

[ "${#inventory_script}" = 3229 ] || fail "the inventory script is not 3,229 characters"
! grep -q '"' "$register_script" "$remove_script" - <<<"$inventory_script" || fail "a script text holds a double quote"

echo "X3D desktop: the inventory as the script prints it"
use_profile x3d-desktop
inventory
[ "$PS_STATUS" = 0 ] || fail "inventory exit code $PS_STATUS"
[ "$(head -c 3 "$E2E_OUT/ps.out" | od -An -tx1 | tr -d ' ')" != efbbbf ] || fail "output starts with a byte-order mark"
! grep -qv '\\r$' <<<"$PS_OUT" || fail "a line does not end in CR LF"
for line in build=22631 type=1 vendor=AuthenticAMD desktop=1 gpus=2 bar=1 apps=1 capture=; do has_line "$line"; done
grep -q '^cpu=.*X3D.*   /   16 threads\\r$' <<<"$PS_OUT" || fail "no X3D processor line"
grep -q '^gpu1=' <<<"$PS_OUT" || fail "no second display adapter"
[ "$(tail -n 1 <<<"$PS_OUT")" = 'done=1\r' ] || fail "done is not the last line"
for app in $catalogue_apps; do
    [ "$(grep -c "^seen=$app\\\\r\$" <<<"$PS_OUT")" = 1 ] || fail "$app is not seen exactly once"
    grep -q "^pkg=${app}_[A-Za-z0-9._-]*_$publisher\\\\r\$" <<<"$PS_OUT" || fail "no valid full name for $app"
done
lacks_line "pkg=$(full_name Microsoft.WindowsStore)"

echo "X3D desktop: check, remove, remove again and register again"
news=$(full_name Microsoft.BingNews)
weather=$(full_name Microsoft.BingWeather)
check_app Microsoft.BingNews
expect 0 'Present\r' "check of an installed app"
before=$(sha256sum <"$STANDIN_PROFILE")
remove_app Microsoft.BingNews "${news/4.55/4.56}"
expect 2 '' "removal of another full name"
[ "$(sha256sum <"$STANDIN_PROFILE")" = "$before" ] || fail "a refused removal changed the profile"
remove_app Microsoft.BingNews "$news"
expect 0 '' "removal"
grep -qx "$news removed copy" "$STANDIN_PROFILE" || fail "the profile does not record the removal"
check_app Microsoft.BingNews
expect 0 'Missing\r' "check of a removed app"
remove_app Microsoft.BingNews "$news"
expect 0 'ALREADY_ABSENT\r' "removal of a removed app"
inventory
lacks_line seen=Microsoft.BingNews
has_line seen=Microsoft.BingWeather

echo "the removal outlives preparing the prefix again"
"$E2E_ROOT/tools/wine/prepare-prefix.sh"
grep -qx "$news removed copy" "$STANDIN_PROFILE" || fail "preparing the prefix reset the profile"

register_app Microsoft.BingNews
expect 0 'Present\r' "registering a removed app with a local copy"
grep -qx "$news installed copy" "$STANDIN_PROFILE" || fail "the profile does not record the registration"
inventory
has_line "pkg=$news"

echo "texts the stand-in does not know"
powershell "${inventory_script/Win32_Battery/Win32_Batery}"
expect 1 '' "a changed inventory script"
grep -q 'differs from the expected text at unit' "$E2E_OUT/ps.err" || fail "no hint where the script differs"
powershell "Get-Date"
expect 1 '' "an unknown command"

echo "Intel laptop: no desktop line, an unhealthy app, an app without a local copy"
use_profile intel-laptop
inventory
has_line vendor=GenuineIntel
lacks_line desktop=1
has_line seen=Microsoft.Getstarted
lacks_line "pkg=$(full_name Microsoft.Getstarted)"
lacks_line seen=Microsoft.BingNews
check_app Microsoft.Getstarted
expect 2 '' "check of an app whose status is not Ok"
remove_app Microsoft.Todos "$(full_name Microsoft.Todos)"
expect 0 '' "removal of To Do"
register_app Microsoft.Todos
expect 1 '' "registering an app with no copy left"
check_app Microsoft.Todos
expect 0 'Missing\r' "check after the failed registration"

echo "build 19045"
use_profile build-19045
inventory
has_line build=19045
grep -q '^os=.*Build 19045\\r$' <<<"$PS_OUT" || fail "no Windows 10 line"

echo "a profile can make the script fail, stop before done, or fail its package queries"
printf '[inventory]\nos=Test\n*exit 1\ndone=1\n' >"$E2E_OUT/failing.profile"
use_profile "$E2E_OUT/failing.profile"
inventory
expect 1 'os=Test\r' "an inventory that fails"
printf '[inventory]\nbuild=22631\n*packages\n*exit 0\ndone=1\n[packages]\n*fail\n%s installed\n' \
    "$news" >"$E2E_OUT/unfinished.profile"
use_profile "$E2E_OUT/unfinished.profile"
inventory
expect 0 'build=22631\r' "an inventory that stops early with failed package queries"
check_app Microsoft.BingNews
expect 1 '' "a check whose package query fails"

echo "a removal that leaves the package (exit 3) or throws (exit 1)"
printf '[packages]\n%s installed copy sticky\n%s installed copy locked\n' "$news" "$weather" \
    >"$E2E_OUT/stubborn.profile"
use_profile "$E2E_OUT/stubborn.profile"
remove_app Microsoft.BingNews "$news"
expect 3 '' "removal of a package that stays"
remove_app Microsoft.BingWeather "$weather"
expect 1 '' "removal that throws"
! grep -q removed "$STANDIN_PROFILE" || fail "a failed removal changed the profile"

echo "plain Wine has no PowerShell and its own powrprof; use_profile brings the stand-ins back"
use_plain_wine
powershell "$inventory_script"
[ "$PS_STATUS" != 0 ] || fail "PowerShell still answers under plain Wine"
system32=$WINEPREFIX/drive_c/windows/system32
! cmp -s "$E2E_BIN/standins/powrprof.dll" "$system32/powrprof.dll" || fail "the stand-in powrprof.dll is still in place"
use_profile x3d-desktop
cmp -s "$E2E_BIN/standins/powrprof.dll" "$system32/powrprof.dll" || fail "the stand-in powrprof.dll is not back"
check_app Microsoft.Todos
expect 0 'Present\r' "check after the stand-ins came back"
echo "PASS"
