# Sourced by the framestats test scripts, after they set command (the program
# under test, an array), mode (native or wine) and work (a scratch folder).
failures=0

# A path as the program under test names it: on drive Z: under Wine.
native_path() {
    if [ "$mode" = wine ]; then
        local path=${1//\//\\}
        echo "Z:$path"
    else
        echo "$1"
    fi
}

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run ARGUMENTS...: framestats' standard output in $out, standard error in
# $err (CR removed), its exit code in $status.
run() {
    "${command[@]}" "$@" >"$work/out" 2>"$work/err"
    status=$?
    out=$(tr -d '\r' <"$work/out")
    err=$(tr -d '\r' <"$work/err")
}
