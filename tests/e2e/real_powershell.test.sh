#!/usr/bin/env bash
# The program's scripts meet a real PowerShell: each runs in PowerShell 7 against
# the Windows double of a machine profile, exactly as the program passes it, and
# must print byte for byte what the Wine stand-in prints for that profile, with the
# same exit code and the same package state afterwards. A second run under strict
# mode must name no property the documented objects lack.
source "$(dirname "$0")/lib.sh" "$1"
source "$E2E_ROOT/tests/powershell/lib.sh"
work=$E2E_OUT/real-powershell
rm -rf "$work"
mkdir -p "$work"
inventory_script=$(inventory_script_text)
register_script=$(cat "$E2E_ROOT/src/changes/app_register_script.ps1")
remove_script=$(cat "$E2E_ROOT/src/changes/app_remove_script.ps1")
echo "PowerShell $("$PWSH" -NoProfile -NonInteractive -Command '$PSVersionTable.PSVersion.ToString()')"

# run_standin PROFILE TEXT OUT: the stand-in powershell.exe the program runs,
# answering from PROFILE; sets STANDIN_STATUS.
run_standin() {
    STANDIN_STATUS=0
    QUILLMARSH_STANDIN_PROFILE=$(run_wine winepath -w "$1" 2>/dev/null | tr -d '\r') \
        run_wine "$STANDIN_POWERSHELL" -NoProfile -NonInteractive -Command "$2" </dev/null >"$3" 2>"$3.err" ||
        STANDIN_STATUS=$?
}

# The [packages] section of a profile, to compare the state both left behind.
packages_of() {
    awk '/^\[/ { inside = ($0 == "[packages]") } inside && !/^\[/' "$1"
}

# --- the inventory script, every profile under its culture and two more ---------------
# The stand-in's machine profiles, and one whose wrapped queries throw. The script
# formats its numbers without the culture, so under German (a decimal comma, a dot
# between digit groups) and French (a narrow no-break space between groups) it
# prints the same bytes.
for source_profile in "$E2E_ROOT"/tools/standins/profiles/*.profile "$E2E_ROOT"/tests/powershell/profiles/*.profile; do
    name=$(basename "$source_profile" .profile)
    cp "$source_profile" "$work/$name.standin.profile"
    run_standin "$work/$name.standin.profile" "$inventory_script" "$work/$name.standin.out"
    [ "$STANDIN_STATUS" = 0 ] || fail "$name: the stand-in exited with $STANDIN_STATUS: $(cat "$work/$name.standin.out.err")"
    for culture in $(printf '%s\n' "$(profile_culture "$source_profile")" de-DE fr-FR | awk '!seen[$0]++'); do
        cp "$source_profile" "$work/$name.real.profile"
        run_real "$work/$name.real.profile" "$inventory_script" "$work/$name.real.out" "$culture"
        [ "$REAL_STATUS" = 0 ] || fail "$name ($culture): PowerShell exited with $REAL_STATUS: $(cat "$work/$name.real.out.err")"
        if ! cmp "$work/$name.standin.out" "$work/$name.real.out"; then
            diff "$work/$name.standin.out" "$work/$name.real.out" | sed 's/\r$/\\r/' >&2 || true
            fail "$name ($culture): PowerShell's inventory output differs from the stand-in's (< stand-in, > PowerShell)"
        fi
        echo "$name ($culture): identical, $(wc -c <"$work/$name.real.out") bytes, $(grep -c . "$work/$name.real.out") lines," \
            "sha256 $(sha256sum <"$work/$name.real.out" | cut -c1-16)"
    done

    run_real "$work/$name.real.profile" "$STRICT_PREFIX$inventory_script$STRICT_TRAILER" "$work/$name.strict.out"
    [ "$REAL_STATUS" = 0 ] || fail "$name: under strict mode: $(cat "$work/$name.strict.out.err")"
    cmp -s "$work/$name.real.out" "$work/$name.strict.out" || fail "$name: strict mode changed the output"
    echo "$name: strict mode names no missing property or unset variable"
done

# --- the Store app scripts in each situation of the case table --------------------------
# tests/support/store_app_script_cases.txt, which the simulated machine is held to
# as well. The stand-in's "*line-end", "*after" and "*hold-removal" lines stand for
# output no PowerShell host writes, and for a pause; they are the Windows suite's alone.
news=Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe
news_updated=Microsoft.BingNews_4.56.1.0_x64__8wekyb3d8bbwe
news_other_family=Microsoft.BingNews_4.55.62231.0_x64__0otherpublisher
check_text=$(printf "$register_script" Microsoft.BingNews 8wekyb3d8bbwe Microsoft.BingNews 0 Microsoft.BingNews)
register_text=$(printf "$register_script" Microsoft.BingNews 8wekyb3d8bbwe Microsoft.BingNews 1 Microsoft.BingNews)
remove_text=$(printf "$remove_script" Microsoft.BingNews "$news" Microsoft.BingNews)

# The states (installed or removed) of a profile's package lines, in order.
states_of() {
    packages_of "$1" | awk '!/^\*/ { printf "%s%s", (n++ ? " " : ""), $2 }'
}

cases=0
while IFS='|' read -r name script exit_code output states lines; do
    case $name in '' | '#'*) continue ;; esac
    cases=$((cases + 1))
    case $script in
    check) text=$check_text ;;
    register) text=$register_text ;;
    remove) text=$remove_text ;;
    *) fail "$name: no script $script" ;;
    esac
    lines=${lines//NEWS_OTHER_FAMILY/$news_other_family}
    lines=${lines//NEWS_UPDATED/$news_updated}
    lines=${lines//NEWS/$news}
    printf '%b' "$output" >"$work/$script-$name.expected"
    for side in standin real strict; do
        printf '# %s\n[packages]\n%s\n' "$name" "${lines//|/$'\n'}" >"$work/$script-$name.$side.profile"
    done
    run_standin "$work/$script-$name.standin.profile" "$text" "$work/$script-$name.standin.out"
    run_real "$work/$script-$name.real.profile" "$text" "$work/$script-$name.real.out"
    for side in standin real; do
        if [ $side = standin ]; then status=$STANDIN_STATUS; else status=$REAL_STATUS; fi
        [ "$status" = "$exit_code" ] ||
            fail "$script $name: exit code $status from $side, the table says $exit_code ($(cat "$work/$script-$name.$side.out.err"))"
        cmp -s "$work/$script-$name.$side.out" "$work/$script-$name.expected" ||
            fail "$script $name: $side printed '$(sed 's/\r/\\r/g' "$work/$script-$name.$side.out")'," \
                "the table says '$(sed 's/\r/\\r/g' "$work/$script-$name.expected")'"
        [ "$(states_of "$work/$script-$name.$side.profile")" = "$states" ] ||
            fail "$script $name: the packages afterwards in $side are '$(states_of "$work/$script-$name.$side.profile")', the table says '$states'"
    done
    run_real "$work/$script-$name.strict.profile" "$STRICT_PREFIX$text" "$work/$script-$name.strict.out"
    [ "$REAL_STATUS" = "$exit_code" ] && cmp -s "$work/$script-$name.real.out" "$work/$script-$name.strict.out" ||
        fail "$script $name: strict mode changed the outcome: $(cat "$work/$script-$name.strict.out.err")"
    echo "$script $name: exit $REAL_STATUS, '$(sed 's/\r/\\r/g' "$work/$script-$name.real.out" | tr '\n' '|')' in both, as the table says"
done <"$E2E_ROOT/tests/support/store_app_script_cases.txt"
[ "$cases" -ge 20 ] || fail "only $cases Store app script cases were read"
echo "real PowerShell and the stand-in agree"
