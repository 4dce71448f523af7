#!/usr/bin/env bash
# wait-for-apt-test.sh SOURCE
# The scripts wait while another package manager holds its lock: they go on
# once it lets go, and give up with a message when it does not in time. A
# lock file of our own stands in for dpkg's.
set -euo pipefail
wait_script="$1/scripts/wait-for-apt.sh"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
export SLAMVALE_APT_LOCKS="$work/other-lock $work/lock"

# Holds the lock for $1 seconds; "released" appears just before it lets go.
hold_lock() {
    flock "$work/lock" sh -c "touch '$work/held'; sleep $1; touch '$work/released'" &
    for _ in $(seq 100); do [ -e "$work/held" ] && return; sleep 0.05; done
    fail "could not take the lock"
}

# Nobody holds it: no wait, no message.
status=0
SLAMVALE_APT_WAIT=5 "$wait_script" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "a free lock: exit $status"
[ ! -s "$work/err" ] || fail "a free lock: a message: $(cat "$work/err")"

# Held for a while: it waits, says so once, and goes on after the release.
hold_lock 3
status=0
SLAMVALE_APT_WAIT=30 "$wait_script" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "a lock let go in time: exit $status"
[ -e "$work/released" ] || fail "it went on while the lock was still held"
[ "$(grep -c 'Waiting for another package manager' "$work/err")" -eq 1 ] ||
    fail "a lock let go in time: the message: $(cat "$work/err")"
grep -q "(pid [0-9]*)" "$work/err" || fail "the message names no process: $(cat "$work/err")"
wait

# Held too long: it gives up with a message instead of running on.
rm -f "$work/held" "$work/released"
hold_lock 8
status=0
SLAMVALE_APT_WAIT=2 "$wait_script" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "a lock held too long: exit $status"
grep -q "still busy after 2 s" "$work/err" || fail "a lock held too long: $(cat "$work/err")"
[ ! -e "$work/released" ] || fail "the lock was let go after all; the case proves nothing"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
