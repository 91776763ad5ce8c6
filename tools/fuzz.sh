#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz, then runs each one for a bounded
# time from its seed corpus in tests/fuzz/corpus. Fails on any crash, sanitizer
# report or leak. New inputs go to build/fuzz/corpus, never into the repository.
#
#   tools/fuzz.sh [SECONDS]        (default 10 per target; the targets run side by side)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
targets=(split_csv_line_fuzzer frame_import_fuzzer inventory_fuzzer)
build=build/fuzz

flags="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DQUILLMARSH_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

pids=()
for target in "${targets[@]}"; do
    name=${target%_fuzzer}
    mkdir -p "$build/corpus/$name"
    # The longest lines the import must judge are over 16 KB.
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/fuzzers/$target" -max_total_time="$seconds" -max_len=20000 -print_final_stats=1 \
        -artifact_prefix="$build/$name-" \
        "$build/corpus/$name" "tests/fuzz/corpus/$name" >"$build/$name.log" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
    if wait "${pids[$i]}"; then
        echo "fuzz: ${targets[$i]}: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/${targets[$i]%_fuzzer}.log" | grep -o '[0-9]*$') runs, no findings"
    else
        echo "fuzz: ${targets[$i]} FAILED; the end of $build/${targets[$i]%_fuzzer}.log:" >&2
        tail -n 40 "$build/${targets[$i]%_fuzzer}.log" >&2
        failed=1
    fi
done
exit $failed
