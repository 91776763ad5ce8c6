#!/usr/bin/env bash
# Runs framestats on real and generated captures and checks its output and exit
# codes: the program's four figures against the output framestats gave before it
# had any other (expected/), every figure against an independent reading with
# numpy (reference.py), compare's verdicts on generated pairs, row selection,
# batches, players' captures (metadata, a system row, generated frames), the
# output formats and the exit codes.
# Usage: framestats_test.sh "COMMAND" CAPTURE_DIR native|wine
set -uo pipefail
read -r -a command <<<"$1"
captures=$2
mode=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
expected=$here/expected
python=/usr/bin/python3 # the Debian python3, with numpy and pandas from tools/setup.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/test_lib.sh"

path_of() {
    native_path "$captures/$1"
}

# expect NAME EXIT_CODE TEXT...: every TEXT must be a line of the output.
expect() {
    local name=$1 code=$2 output status line
    shift 2
    output=$("${command[@]}" "$(path_of "$name")" 2>&1 | tr -d '\r')
    status=${PIPESTATUS[0]}
    if [ "$status" != "$code" ]; then
        echo "FAIL: $name exited with $status, expected $code"
        failures=$((failures + 1))
    fi
    for line in "$@"; do
        if ! grep -qxF -- "$line" <<<"$output"; then
            echo "FAIL: $name: no line '$line' in:"
            echo "$output"
            failures=$((failures + 1))
        fi
    done
}

expect csgo-presentmon1x.csv 0 "Average FPS: 117.9206" "1% low FPS: 88.9960" "99th percentile frame: 10.5750 ms" \
    "Duration: 36.168 s" "Intervals: 4265" "Application: csgo.exe"
expect doom-vulkan-presentmon1x.csv 0 "Average FPS: 97.1840" "Intervals: 5829" "Application: DOOMx64vk.exe"
expect apex-short-presentmon1x.csv 1 \
    "Too few frames: 11 valid intervals found, at least 100 needed. Record a longer capture."
# A mixed capture names each application with its frames and the options that choose it.
expect presentmon-gold-v2_1.csv 2 "Mixed capture: 3 applications. Choose the frames to measure:" \
    "  dwm.exe: 358 frames, --app dwm.exe" \
    "    swap chain 0x19D7EF5E390: 174 frames, --app dwm.exe --swapchain 0x19D7EF5E390" \
    "  PresentBench.exe: 265 frames, --app PresentBench.exe" \
    "  steamwebhelper.exe: 24 frames, --app steamwebhelper.exe" \
    "With --app alone, every process and swap chain of that application is measured together."
expect no-such-capture.csv 3
# Players' captures the program refuses or reads without their extras.
expect re2-capframex-metadata.csv 0 "Intervals: 125" "Application: re2.exe" "Game: re2.exe" "Comment: Test"
expect metro-exodus-ocat-system-row.csv 0 "Intervals: 112" "Application: MetroExodus.exe" "Comment: Test"
expect pbz-frameview-frame-generation.csv 0 "Intervals: 114" \
    "Generated frames: Frame Gen Multiplier 6, up to 6 frames shown for each frame rendered; MsBetweenPresents counts them too (--displayed measures the frames shown)"

# --- the four figures as framestats wrote them before it had other figures ----------
# expected/NAME.txt: "exit CODE", then the first lines framestats wrote (standard
# output, or the refusal on standard error). NAME@APP@CHAIN.txt: the same for one
# swap chain of a mixed capture, recorded from a file of its rows alone.
same_as_before() {
    local file=$1 capture=$2
    shift 2
    run "$@" "$(path_of "$capture")"
    local want got
    want=$(cat "$file")
    got=$({
        echo "exit $status"
        [ -z "$out" ] || echo "$out"
        [ -z "$err" ] || echo "$err"
    } | head -n "$(wc -l <"$file")")
    if [ "$got" != "$want" ]; then
        fail "$* $capture: not as before"
        diff <(echo "$want") <(echo "$got")
    fi
}

# Captures that framestats refused before it read players' captures have no file.
for capture_path in "$captures"/*.csv; do
    capture=$(basename "$capture_path")
    [ -f "$expected/${capture%.csv}.txt" ] && same_as_before "$expected/${capture%.csv}.txt" "$capture"
done
for file in "$expected"/*@*@*.txt; do
    IFS=@ read -r capture app chain <<<"$(basename "$file" .txt)"
    same_as_before "$file" "$capture.csv" --app "$app" --swapchain "$chain"
done

# --- every figure against the numpy reading --------------------------------------
"$python" "$here/make_test_capture.py" capture "$work/hitches.csv" 11 30000
"$python" "$here/make_test_capture.py" capture "$work/three-apps.csv" 12 9000 --apps 3
"$python" "$here/make_test_capture.py" capture "$work/smooth.csv" 13 2000 --hitches 0
"$python" "$here/make_test_capture.py" capture "$work/uneven.csv" 14 5000 --spread 0.4
: >"$work/manifest"
readings=0
# reference CAPTURE APP PID CHAIN [displayed]: framestats' JSON reading, checked later.
reference() {
    local capture=$1 app=$2 pid=$3 chain=$4 displayed=${5:-} arguments=(--format json)
    [ -n "$app" ] && arguments+=(--app "$app")
    [ -n "$pid" ] && arguments+=(--pid "$pid")
    [ -n "$chain" ] && arguments+=(--swapchain "$chain")
    [ -n "$displayed" ] && arguments+=(--displayed)
    readings=$((readings + 1))
    local reading=$work/reading-$readings.json
    "${command[@]}" "${arguments[@]}" "$(native_path "$capture")" 2>"$work/reading.err" | tr -d '\r' >"$reading"
    # Under a loaded machine a Wine start now and then gives no output at all;
    # the same reading once more tells that apart from a fault of framestats,
    # which gives the same output for the same capture every time.
    if [ "$mode" = wine ] && [ ! -s "$reading" ]; then
        echo "framestats: no output under Wine for ${arguments[*]} $capture ($(head -c 300 "$work/reading.err")); once more"
        "${command[@]}" "${arguments[@]}" "$(native_path "$capture")" 2>/dev/null | tr -d '\r' >"$reading"
    fi
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$reading" "$capture" "$app" "$pid" "$chain" "$displayed" >>"$work/manifest"
}
for capture in csgo-presentmon1x.csv doom-vulkan-presentmon1x.csv re2-capframex-metadata.csv \
    metro-exodus-ocat-system-row.csv pbz-frameview-frame-generation.csv; do
    reference "$captures/$capture" "" "" ""
    reference "$captures/$capture" "" "" "" displayed
done
reference "$captures/presentmon-gold-v2_1.csv" PresentBench.exe "" "" displayed # DisplayedTime
for capture in presentmon-gold-v1_7.csv presentmon-gold-v2_1.csv presentmon-gold-v2_3_1.csv; do
    # Each application alone (two of them have several swap chains), then each swap chain of it.
    for app in dwm.exe PresentBench.exe steamwebhelper.exe; do
        reference "$captures/$capture" "$app" "" ""
    done
    for file in "$expected/${capture%.csv}"@*.txt; do
        IFS=@ read -r _ app chain <<<"$(basename "$file" .txt)"
        reference "$captures/$capture" "$app" "" "$chain"
    done
done
reference "$work/hitches.csv" "" "" ""
reference "$work/smooth.csv" "" "" ""
reference "$work/uneven.csv" "" "" ""
reference "$work/three-apps.csv" "game.exe" "" ""
reference "$work/three-apps.csv" "OVERLAY1.EXE" "" ""
reference "$work/three-apps.csv" "" "4122" ""
reference "$work/three-apps.csv" "" "" ""
# Long enough (18 MB) to be read in ranges of at least 4 MiB on several threads.
"$python" "$here/make_test_capture.py" capture "$work/long.csv" 17 600000
reference "$work/long.csv" "" "" ""
"$python" "$here/make_test_capture.py" capture "$work/generated.csv" 15 3000 --frame-gen 2
"$python" "$here/make_test_capture.py" capture "$work/not-generated.csv" 16 3000 --frame-gen 1
reference "$work/generated.csv" "" "" ""
reference "$work/not-generated.csv" "" "" ""
"$python" "$here/reference.py" check "$work/manifest" || failures=$((failures + 1))

# --- selection, batches, formats and exit codes --------------------------------------
gold=$(path_of presentmon-gold-v2_3_1.csv)
run --app nobody.exe "$gold"
[ "$status" = 4 ] || fail "an unknown application exited with $status, expected 4"
grep -qxF "No row has Application nobody.exe." <<<"$err" || fail "an unknown application: '$err'"
run --pid 1 --app dwm.exe "$gold"
[ "$status" = 4 ] || fail "an unknown process id exited with $status, expected 4"
grep -qxF "No row has Application dwm.exe and ProcessID 1." <<<"$err" || fail "an unknown process id: '$err'"
run "$gold"
[ "$status" = 2 ] || fail "a capture of three applications exited with $status, expected 2"
# A second application in the last row alone, in the last range of a reading split across threads.
{ cat "$work/long.csv"; tail -n 1 "$work/long.csv" | sed 's/^game\.exe,/overlay.exe,/'; } >"$work/long-mixed.csv"
run "$(native_path "$work/long-mixed.csv")"
[ "$status" = 2 ] || fail "a long capture with a second application in its last row exited with $status, expected 2"
grep -qxF "  overlay.exe: 1 frame, --app overlay.exe" <<<"$err" || fail "a long mixed capture: '$err'"
run --app PresentBench.exe "$gold"
[ "$status" = 0 ] || fail "one application with two swap chains exited with $status, expected 0: '$err'"

run "$(native_path "$captures")"
[ "$status" = 3 ] || fail "a directory exited with $status, expected 3"

csgo=$(path_of csgo-presentmon1x.csv)
apex=$(path_of apex-short-presentmon1x.csv)
missing=$(path_of no-such-capture.csv)
run "$csgo" "$apex" "$missing"
[ "$status" = 3 ] || fail "a batch exited with $status, expected the worst code, 3"
[ "$(grep -c '^File: ' <<<"$out")" = 3 ] || fail "a batch: not one result per file in: $out"
grep -qxF "Average FPS: 117.9206" <<<"$out" || fail "a batch: the first file's figures are missing"
grep -qxF "File: $missing" <<<"$out" || fail "a batch: the missing file has no result"
run --format csv "$apex" "$csgo"
[ "$status" = 1 ] || fail "a csv batch exited with $status, expected 1"
statuses=$("$python" -c 'import csv, sys; print(",".join(r["status"] for r in csv.DictReader(sys.stdin)))' <<<"$out")
[ "$statuses" = "format refused,accepted" ] || fail "csv batch statuses: $statuses"

run --help
[ "$status" = 0 ] || fail "--help exited with $status"
grep -qF "twice the median of their" <<<"$out" || fail "--help does not define the stutter share"
grep -qF "  6  compare or report: some captures have generated frames and others none" <<<"$out" ||
    fail "--help does not name exit code 6"
run --format xml "$csgo"
[ "$status" = 3 ] || fail "a bad --format exited with $status, expected 3"
run compare "$csgo"
[ "$status" = 3 ] || fail "compare with one capture exited with $status, expected 3"
run compare "$csgo" "$(path_of doom-vulkan-presentmon1x.csv)"
[ "$status" = 5 ] || fail "compare of two games exited with $status, expected 5"
grep -qxF "Different game: $csgo is csgo.exe, $(path_of doom-vulkan-presentmon1x.csv) is DOOMx64vk.exe. Choose a capture from the same application as the baseline." <<<"$err" ||
    fail "compare of two games: '$err'"
# A figure the captures cannot support has no verdict, and says why: 125 frames
# (two in the slowest 1%), and one side over twice as long as the other.
"$python" "$here/make_test_capture.py" capture "$work/short-before.csv" 5 125
"$python" "$here/make_test_capture.py" capture "$work/short-after.csv" 6 125 --scale 0.8
run compare "$(native_path "$work/short-before.csv")" "$(native_path "$work/short-after.csv")"
[ "$status" = 0 ] || fail "compare of 125 frames exited with $status: $err"
note="no verdict (too few frames: the slowest 1% is 2 frames before and 2 after; this figure needs at least 10 a side, a capture of 901 frames or more)"
for figure in "1% low FPS" "99th percentile frame"; do
    grep -q "^$figure: .*: $note\$" <<<"$out" || fail "compare of 125 frames, $figure: '$out'"
done
grep -q "^Average FPS: .*: better$" <<<"$out" || fail "compare of 125 frames, average FPS: '$out'"
"$python" "$here/make_test_capture.py" capture "$work/long-after.csv" 6 400 --scale 0.8
run compare --format json "$(native_path "$work/short-before.csv")" "$(native_path "$work/long-after.csv")"
verdicts=$("$python" -c 'import json, sys
print(" ".join(f["verdict"] + ":" + str(f["note"]).split(",")[0] for f in json.load(sys.stdin)["figures"]))' <<<"$out")
[ "$verdicts" = "no verdict:the captures last 0.9 s before and 2.2 s after no verdict:the captures last 0.9 s before and 2.2 s after no verdict:the captures last 0.9 s before and 2.2 s after" ] ||
    fail "compare of sides 2.5 times apart in length: '$verdicts'"

# A spreadsheet's export in another format says so.
printf 'Application;ProcessID;MsBetweenPresents\ngame.exe;12;16,5\ngame.exe;12;16,7\n' >"$work/semicolons.csv"
printf 'Application,ProcessID,MsBetweenPresents\ngame.exe,12,"16,5"\ngame.exe,12,"16,7"\n' >"$work/commas.csv"
printf 'Application,ProcessID,MsBetweenPresents\ngame.exe,12,16.5\n' >"$work/short.csv"
for case in 'semicolons|";" between fields and decimal commas' 'commas|decimal commas'; do
    IFS='|' read -r name what <<<"$case"
    run "$(native_path "$work/$name.csv")"
    [ "$status" = 1 ] || fail "$name.csv exited with $status, expected 1"
    grep -qxF "This looks like a spreadsheet's export in another format ($what). Save it as CSV with \",\" between fields and \".\" in numbers, or use the capture as it was recorded." <<<"$err" ||
        fail "$name.csv: '$err'"
done
run "$(native_path "$work/short.csv")"
grep -qxF "Too few frames: 1 valid interval found, at least 100 needed. Record a longer capture." <<<"$err" ||
    fail "a capture of one frame: '$err'"

# Generated frames in one capture only: refused unless asked, whichever comes first.
pbz=$(path_of pbz-frameview-frame-generation.csv)
re2=$(path_of re2-capframex-metadata.csv)
generated=$(native_path "$work/generated.csv")
plain=$(native_path "$work/not-generated.csv")
for pair in "$plain $generated" "$generated $plain" "$re2 $pbz"; do
    read -r before after <<<"$pair"
    run compare "$before" "$after"
    [ "$status" = 6 ] || fail "compare of $before and $after, generated frames in one only, exited with $status, expected 6"
    grep -qF "has none, so their figures mean different things. Add --allow-generated to compare them anyway." \
        <<<"$err" || fail "compare with generated frames in one only: '$err'"
done
# The same with several runs a side, and in the report: one generated run among plain ones.
run compare --before "$plain" "$plain" --after "$plain" "$generated"
[ "$status" = 6 ] || fail "compare of runs, one with generated frames, exited with $status, expected 6"
grep -qF "Add --allow-generated to compare them anyway." <<<"$err" || fail "compare of runs with generated frames: '$err'"
run report "$plain" --after "$generated" -o "$(native_path "$work/generated-report.html")"
[ "$status" = 6 ] || fail "report of a plain and a generated capture exited with $status, expected 6"
[ ! -e "$work/generated-report.html" ] || fail "a refused report was written"
run compare --allow-generated --before "$plain" "$plain" --after "$plain" "$generated"
[ "$status" = 0 ] || fail "compare --allow-generated of runs exited with $status: '$err'"
run compare --allow-generated "$plain" "$generated"
[ "$status" = 0 ] || fail "compare --allow-generated exited with $status: '$err'"
run compare --allow-generated "$re2" "$pbz"
[ "$status" = 5 ] || fail "compare --allow-generated of two games exited with $status, expected 5"
run compare "$generated" "$generated"
[ "$status" = 0 ] || fail "compare of two captures with generated frames exited with $status: '$err'"
# The program's reading is unchanged by players' rules: a row longer than the
# header, or one that ends before a column the reading needs, is still refused.
printf 'Application,MsBetweenPresents,Other\n' >"$work/short-row.csv"
for i in $(seq 120); do printf 'game.exe,16.6,1\n'; done >>"$work/short-row.csv"
cp "$work/short-row.csv" "$work/long-row.csv"
printf 'game.exe\n' >>"$work/short-row.csv"
printf 'game.exe,16.6,1,2\n' >>"$work/long-row.csv"
run "$(native_path "$work/short-row.csv")"
[ "$status" = 1 ] || fail "a row without its value column exited with $status, expected 1"
run "$(native_path "$work/long-row.csv")"
[ "$status" = 1 ] || fail "a row longer than the header exited with $status, expected 1"

# A progress line only when standard error is a terminal and the read takes over a
# second: never here, where it is a file; natively, under a terminal from script(1),
# for a capture that comes slowly through a pipe, a few rows at a time until the
# line shows.
run "$csgo"
[ -z "$err" ] || fail "progress or other text on standard error that is no terminal: '$err'"
if [ "$mode" = native ] && command -v script >/dev/null; then
    mkfifo "$work/slow.csv"
    script -qfec "${command[*]} $work/slow.csv >$work/slow.out" "$work/terminal.log" >/dev/null &
    terminal=$!
    exec 3>"$work/slow.csv"
    rows=0
    total=$(wc -l <"$work/hitches.csv")
    while [ "$rows" -lt "$total" ] && ! grep -q "framestats: .*slow.csv: [0-9]* MB" "$work/terminal.log"; do
        sed -n "$((rows + 1)),$((rows + 400))p" "$work/hitches.csv" >&3
        rows=$((rows + 400))
        sleep 0.05
    done
    tail -n +$((rows + 1)) "$work/hitches.csv" >&3
    exec 3>&-
    wait "$terminal" || fail "framestats under a terminal exited with $?"
    grep -q "framestats: .*slow.csv: [0-9]* MB" "$work/terminal.log" || fail "no progress line on a terminal"
    grep -qxF "Intervals: 30000" "$work/slow.out" || fail "the slow capture was not read whole"
fi

# --- longer than the page reads, and longer than memory holds ------------------------
# 600,000 frames are read whole (the page stops at 500,000); 10 million under a
# 60 MB address space limit do not fit, and are refused in words, not a crash.
# (Natively; a sanitizer build cannot start under such a limit, and says so by
# failing on a small capture, which skips the second part.)
{
    echo "Application,MsBetweenPresents"
    yes "game.exe,2.5" | head -n 600000
} >"$work/long.csv"
run "$(native_path "$work/long.csv")"
grep -qxF "Intervals: 600000" <<<"$out" || fail "a capture of 600,000 frames: status $status, '$out' '$err'"
if [ "$mode" = native ]; then
    {
        echo "MsBetweenPresents"
        yes 1.5 | head -n 10000000
    } >"$work/huge.csv"
    if (ulimit -v 60000 && "${command[@]}" "$(path_of csgo-presentmon1x.csv)" >/dev/null 2>&1); then
        (ulimit -v 60000 && exec "${command[@]}" "$work/huge.csv") >"$work/out" 2>"$work/err"
        status=$?
        [ "$status" = 7 ] || fail "a capture too large for memory exited with $status, expected 7: $(cat "$work/err")"
        grep -qxF "Too many frames for this PC's memory: the capture does not fit." "$work/err" ||
            fail "a capture too large for memory: '$(cat "$work/err")'"
    fi
    rm -f "$work/huge.csv"
fi

# --- output safe to read, whatever bytes a capture holds ------------------------------
# Terminal sequences (C0 and C1 controls) and bytes that are no UTF-8 in the
# application's name and in the metadata: JSON is valid UTF-8 with U+FFFD for
# them, text and CSV show the controls escaped.
"$python" - "$work/hostile.csv" <<'PY'
import sys
name = b'"game\x1b[2J\xc2\x9b31m\x9b\xff\xc0\xafx\xe2\x82.exe"'
with open(sys.argv[1], "wb") as capture:
    capture.write(b"//Comment=\x1b]0;title\x07\x1b[31mred\nApplication,ProcessID,MsBetweenPresents\n")
    capture.write((name + b",4120,16.5\n") * 150)
PY
for format in text csv json; do
    run --format "$format" "$(native_path "$work/hostile.csv")"
    [ "$status" = 0 ] || fail "hostile capture ($format) exited with $status: $err"
    "$python" - "$work/out" "$format" <<'PY' || fail "hostile capture: the $format output is not safe to read"
import json, sys
raw = open(sys.argv[1], "rb").read().replace(b"\r\n", b"\n")
text = raw.decode("utf-8")  # strict: every byte sequence valid
controls = [c for c in text if (ord(c) < 0x20 and c != "\n") or 0x7F <= ord(c) <= 0x9F]
assert not controls, "raw control characters: %r" % controls
shown = "game\\x1b[2J\\u009b31m\ufffd\ufffd\ufffd\ufffdx\ufffd.exe"
if sys.argv[2] == "json":
    result = json.loads(text)[0]
    assert result["application"] == "game\x1b[2J\u009b31m\ufffd\ufffd\ufffd\ufffdx\ufffd.exe", result["application"]
    assert result["metadata"]["Comment"] == "\x1b]0;title\x07\x1b[31mred", result["metadata"]
elif sys.argv[2] == "text":
    assert "Application: " + shown + "\n" in text, text
    assert "Comment: \\x1b]0;title\\x07\\x1b[31mred\n" in text, text
else:
    assert "," + shown + "," in text, text
PY
done

# --- compare on generated pairs ------------------------------------------------------
# Pairs of 20,000 frames of a smooth game; a second capture from the same
# distribution must be within noise for all three figures in at least 95 of 100
# seeds, and one with every frame 5% longer worse for all three in every seed.
# Under Wine, the first 10 pairs (the numbers are the same in both builds).
pairs=100
[ "$mode" = wine ] && pairs=10
"$python" "$here/make_test_capture.py" pairs "$work/pairs" "$pairs" 20000 --hitches 0
quiet=0
for k in $(seq 0 $((pairs - 1))); do
    before=$(native_path "$work/pairs/same-$k-before.csv")
    run compare --format csv "$before" "$(native_path "$work/pairs/same-$k-after.csv")"
    verdicts=$(tail -n 3 <<<"$out" | cut -d, -f7 | sort -u)
    [ "$verdicts" = "within noise" ] && quiet=$((quiet + 1))
    run compare --format csv "$before" "$(native_path "$work/pairs/slower-$k-after.csv")"
    verdicts=$(tail -n 3 <<<"$out" | cut -d, -f7 | tr '\n' ' ')
    [ "$verdicts" = "worse worse worse " ] || fail "pair $k, 5% slower: verdicts $verdicts"
done
[ $((quiet * 100)) -ge $((95 * pairs)) ] || fail "same distribution: within noise in only $quiet of $pairs pairs"
echo "framestats: same distribution within noise in $quiet of $pairs pairs"
# The same numbers in both builds: pair 0 as the native build first compared it.
run compare "$(native_path "$work/pairs/same-0-before.csv")" "$(native_path "$work/pairs/slower-0-after.csv")"
if [ "$(tail -n +3 <<<"$out")" != "$(tail -n +3 "$expected/compare-pair-0-slower.txt")" ]; then
    fail "compare of pair 0: not the numbers of expected/compare-pair-0-slower.txt"
    diff <(tail -n +3 "$expected/compare-pair-0-slower.txt") <(tail -n +3 <<<"$out")
fi

run compare --format json "$(native_path "$work/pairs/same-0-before.csv")" \
    "$(native_path "$work/pairs/slower-0-after.csv")"
verdicts=$("$python" -c 'import json, sys
print(" ".join(f["figure"] + "=" + f["verdict"] for f in json.load(sys.stdin)["figures"]))' <<<"$out")
[ "$verdicts" = "average_fps=worse one_percent_low_fps=worse p99_frame_ms=worse" ] ||
    fail "compare --format json: '$verdicts'"

if [ $failures != 0 ]; then
    exit 1
fi
echo "framestats: all checks passed"
