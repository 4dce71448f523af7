#!/usr/bin/env bash
# Builds Slamvale a second time with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ (or
# $SLAMVALE_SANITIZE_BUILD_DIR) and runs the test suite on it headless: any
# invalid memory access, leak or undefined behaviour fails the test that
# caused it. The package's own checks stay with the plain build: a package of
# sanitized programs is not one anybody ships.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${SLAMVALE_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
"$root/scripts/install-deps.sh"

# Discovering the tests runs them at build time, so the options hold for the
# build as well as for the run.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$root/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
# -O1 keeps the build and the run quick enough for every CI run; the
# benchmarks measure speed, which a sanitized build cannot tell.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DSLAMVALE_SANITIZE=ON \
    -DSLAMVALE_BUILD_BENCH=OFF -DSLAMVALE_WERROR=$werror "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 -LE package
