#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ (or
# $SLAMVALE_FUZZ_BUILD_DIR) and runs each for SECONDS (default 60), one after
# the other: fuzz.sh [SECONDS] [TARGET...]
#
# Each target starts from its seed corpus in fuzz/corpus/<target>/ (read
# only) and keeps what it finds in build-fuzz/corpus/<target>/. An input that
# crashes, leaks or trips a sanitizer is written to build-fuzz/crashes/ and
# makes the script fail once every target has run; such an input belongs in
# the seed corpus, beside the fix and its test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${SLAMVALE_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
case "$seconds" in
    ''|*[!0-9]*) echo "fuzz.sh: SECONDS must be a whole number, not '$seconds'" >&2; exit 2 ;;
esac
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(fuzz_roster_json fuzz_pack_zip fuzz_settings fuzz_starter_roster fuzz_match_log
             fuzz_sim_options)
fi

# The largest input each target tries: a pack or a roster needs room for a
# few records, a log for lines longer than the viewer breaks (in characters
# of up to four bytes), a settings file or a command line far less.
max_len() {
    case "$1" in
        fuzz_roster_json|fuzz_starter_roster|fuzz_pack_zip) echo 65536 ;;
        fuzz_match_log) echo 16384 ;;
        *) echo 4096 ;;
    esac
}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DSLAMVALE_FUZZ=ON -DBUILD_TESTING=OFF -DSLAMVALE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$build/crashes" "$build/logs"
summary="$build/results.txt"
: >"$summary"
failed=()
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    seeds="$root/fuzz/corpus/$target"
    mkdir -p "$corpus"
    log="$build/logs/$target.log"
    echo "fuzz.sh: $target for $seconds s (log: $log)"
    status=0
    "$build/fuzz/$target" "$corpus" "$seeds" -max_total_time="$seconds" \
        -max_len="$(max_len "$target")" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$target-" >"$log" 2>&1 || status=$?
    {
        echo "== $target (exit $status)"
        grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true
        grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
        echo "corpus files: $(find "$corpus" -type f | wc -l)"
        grep -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|^artifact_prefix|Test unit written' "$log" || true
    } | tee -a "$summary"
    if [ "$status" -ne 0 ]; then failed+=("$target"); fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz.sh: faults found by: ${failed[*]} (inputs in $build/crashes/)" >&2
    exit 1
fi
echo "fuzz.sh: no faults found; figures in $summary"
