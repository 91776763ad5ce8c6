# Shared by the tests that run the program's scripts in PowerShell 7: where pwsh is,
# and a run of one command text exactly as the program passes it, against the
# Windows double (WindowsDouble/) answering from a machine profile.
POWERSHELL_TESTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
PWSH=${QUILLMARSH_PWSH:-$(command -v pwsh || echo "$HOME/.dotnet/tools/pwsh")}
[ -x "$PWSH" ] || { echo "FAIL: no PowerShell 7 at $PWSH (tools/test.sh installs it)" >&2; exit 1; }

# The display culture a profile's [machine] section names (en-US when none).
profile_culture() {
    local culture
    culture=$(awk '/^\[/ { inside = ($0 == "[machine]") } inside && /^culture=/ { sub(/^culture=/, ""); print; exit }' "$1")
    echo "${culture:-en-US}"
}

# run_real PROFILE TEXT OUT [CULTURE]: runs TEXT as -Command under CULTURE (by default the profile's) with
# the double answering from PROFILE (which removals and registrations rewrite);
# standard output into OUT with the line end Windows writes (pwsh on Linux ends
# lines with LF, and the scripts print no CR of their own), standard error into
# OUT.err; sets REAL_STATUS.
run_real() {
    local profile=$1 text=$2 out=$3 locale
    locale=$(echo "${4:-$(profile_culture "$profile")}" | tr - _).UTF-8
    REAL_STATUS=0
    env PSModulePath="$POWERSHELL_TESTS" QUILLMARSH_DOUBLE_PROFILE="$profile" LANG="$locale" LC_ALL="$locale" \
        "$PWSH" -NoProfile -NonInteractive -Command "$text" </dev/null >"$out.lf" 2>"$out.err" || REAL_STATUS=$?
    if grep -q $'\r' "$out.lf"; then
        echo "FAIL: PowerShell wrote a CR of its own into $out.lf" >&2
        exit 1
    fi
    sed 's/$/\r/' "$out.lf" >"$out"
    # sed gives a last line without LF a CR all the same: take it off again.
    if [ -s "$out.lf" ] && [ "$(tail -c 1 "$out.lf" | od -An -c | tr -d ' ')" != '\n' ]; then
        head -c -1 "$out" >"$out.tmp" && mv "$out.tmp" "$out"
    fi
}

# The inventory script as the program builds it: the lines of its source joined.
inventory_script_text() {
    tr -d '\n' <"$POWERSHELL_TESTS/../../src/scan/inventory_script.ps1"
}

# What strict mode adds in front of a script and after it. $low is read unset on
# purpose when no system disk is low (Windows PowerShell reads it as $null and
# emit prints nothing), so the strict run sets it first; the trailer names every
# property or variable strict mode refused, also where a try/catch swallowed it.
STRICT_PREFIX='Set-StrictMode -Version Latest;$low=$null;'
STRICT_TRAILER=";\$strict=@(\$Error|Where-Object {\$_.FullyQualifiedErrorId -match 'PropertyNotFoundStrict|VariableIsUndefined'});foreach(\$e in \$strict){[Console]::Error.WriteLine('strict mode: '+\$e.Exception.Message+' '+\$e.InvocationInfo.PositionMessage)};if(\$strict.Count){exit 3}"
