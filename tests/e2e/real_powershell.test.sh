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

# --- the Store app scripts in each situation of the stand-in's script table ------------
news=Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe
news_updated=Microsoft.BingNews_4.56.1.0_x64__8wekyb3d8bbwe
news_other_family=Microsoft.BingNews_4.55.62231.0_x64__0otherpublisher
check_text=$(printf "$register_script" Microsoft.BingNews 8wekyb3d8bbwe Microsoft.BingNews 0 Microsoft.BingNews)
register_text=$(printf "$register_script" Microsoft.BingNews 8wekyb3d8bbwe Microsoft.BingNews 1 Microsoft.BingNews)
remove_text=$(printf "$remove_script" Microsoft.BingNews "$news" Microsoft.BingNews)
# A situation: its name, the script, and the [packages] lines, "|" between lines.
# The stand-in's "*line-end" and "*after" lines stand for output no PowerShell host
# writes, and "*hold-removal" for a pause; those situations are the stand-in's alone.
situations=(
    "present check $news installed"
    "warning-before-present check $news installed|*warning The package is being serviced."
    "missing check $news removed copy"
    "two-main-packages check $news installed|$news_updated installed"
    "another-family check $news_other_family installed"
    "status-not-ok check $news installed status=Disabled"
    "package-query-throws check $news installed|*fail"
    "registers-from-a-local-copy register $news removed copy"
    "no-local-copy-left register $news removed"
    "already-present register $news installed"
    "removed remove $news installed copy"
    "warning-then-removed remove $news installed copy|*warning The package is being serviced."
    "already-absent remove $news removed copy"
    "warning-before-already-absent remove $news removed copy|*warning The package is being serviced."
    "two-main-packages remove $news installed|$news_updated installed"
    "updated-since-the-review remove $news_updated installed"
    "non-removable remove $news installed nonremovable"
    "framework remove $news installed framework"
    "still-present-after-removal remove $news installed sticky"
    "removal-throws remove $news installed locked"
)
for situation in "${situations[@]}"; do
    read -r name script lines <<<"$situation"
    case $script in
    check) text=$check_text ;;
    register) text=$register_text ;;
    remove) text=$remove_text ;;
    esac
    for side in standin real strict; do
        printf '# %s\n[packages]\n%s\n' "$name" "${lines//|/$'\n'}" >"$work/$script-$name.$side.profile"
    done
    run_standin "$work/$script-$name.standin.profile" "$text" "$work/$script-$name.standin.out"
    run_real "$work/$script-$name.real.profile" "$text" "$work/$script-$name.real.out"
    [ "$STANDIN_STATUS" = "$REAL_STATUS" ] ||
        fail "$script $name: exit code $REAL_STATUS in PowerShell, $STANDIN_STATUS from the stand-in ($(cat "$work/$script-$name.real.out.err"))"
    cmp -s "$work/$script-$name.standin.out" "$work/$script-$name.real.out" ||
        fail "$script $name: PowerShell printed '$(sed 's/\r/\\r/g' "$work/$script-$name.real.out")'," \
            "the stand-in '$(sed 's/\r/\\r/g' "$work/$script-$name.standin.out")'"
    [ "$(packages_of "$work/$script-$name.standin.profile")" = "$(packages_of "$work/$script-$name.real.profile")" ] ||
        fail "$script $name: the packages afterwards differ: $(packages_of "$work/$script-$name.real.profile")"
    run_real "$work/$script-$name.strict.profile" "$STRICT_PREFIX$text" "$work/$script-$name.strict.out"
    [ "$REAL_STATUS" = "$STANDIN_STATUS" ] && cmp -s "$work/$script-$name.real.out" "$work/$script-$name.strict.out" ||
        fail "$script $name: strict mode changed the outcome: $(cat "$work/$script-$name.strict.out.err")"
    echo "$script $name: exit $REAL_STATUS, '$(sed 's/\r/\\r/g' "$work/$script-$name.real.out" | tr '\n' '|')' in both"
done
echo "real PowerShell and the stand-in agree"
