# Shared by the scripts that run the Windows suite against the prefix's own
# HKCU\Software\Quillmarsh: its export, seeding recovery values, and putting back
# what the prefix held.
# Usage, after env.sh: source program_key_lib.sh OUT_DIR
program_key_out=$1
key='HKCU\Software\Quillmarsh'

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# Exports the key to FILE (as reg writes it) and FILE.txt (UTF-8, for a diff).
export_key() {
    rm -f "$1"
    run_wine reg export "$key" "$1" /y >/dev/null 2>&1 || fail "could not export $key"
    iconv -f UTF-16 -t UTF-8 "$1" | tr -d '\r' >"$1.txt"
}

# Seeds the recovery value NAME of TYPE with DATA. What reg said stays in the
# output folder, so a refused seed shows its reason.
seed() {
    local status=0
    run_wine reg add "$key\\Recovery" /v "$1" /t "$2" /d "$3" /f >"$program_key_out/seed-$1.log" 2>&1 || status=$?
    [ $status = 0 ] || { cat "$program_key_out/seed-$1.log" >&2; fail "could not seed the $1 value (reg ended with $status)"; }
}

# Puts back what the prefix held before the script, however it ends.
had_key=0
if run_wine reg query "$key" >/dev/null 2>&1; then
    export_key "$program_key_out/prefix.reg"
    had_key=1
fi
put_back() {
    run_wine reg delete "$key" /f >/dev/null 2>&1 || true
    if [ $had_key = 1 ]; then
        run_wine reg import "$program_key_out/prefix.reg" >/dev/null 2>&1 ||
            echo "warning: could not put back $key" >&2
    fi
}
trap put_back EXIT
