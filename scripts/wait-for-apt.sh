#!/usr/bin/env bash
# Waits while another package manager (apt, dpkg, an update service) holds
# the package locks, for at most $SLAMVALE_APT_WAIT seconds (default 600).
# Sourced by install-deps.sh; run by itself it just waits. Exit status 1 and a
# message when the locks are still held at the end.
# SLAMVALE_APT_LOCKS (blank-separated paths) replaces the list of locks.

slamvale_apt_locks() {
    echo "${SLAMVALE_APT_LOCKS:-/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock}"
}

# Prints "NAME (pid PID)" of a process holding one of the locks, or nothing.
slamvale_lock_holder() {
    local locks pid path lock
    read -r -a locks <<<"$(slamvale_apt_locks)"
    while read -r pid path; do
        for lock in "${locks[@]}"; do
            if [ "$path" = "$lock" ]; then
                echo "$(cat "/proc/$pid/comm" 2>/dev/null || echo "a process") (pid $pid)"
                return 0
            fi
        done
    done < <(lslocks --noheadings --raw --output PID,PATH 2>/dev/null)
}

slamvale_wait_for_apt() {
    local limit="${SLAMVALE_APT_WAIT:-600}" waited=0 holder
    while holder="$(slamvale_lock_holder)" && [ -n "$holder" ]; do
        if [ "$waited" -ge "$limit" ]; then
            echo "The package manager is still busy after ${limit} s: $holder holds its lock." \
                 "Try again once it has finished." >&2
            return 1
        fi
        if [ "$waited" -eq 0 ]; then
            echo "Waiting for another package manager to finish: $holder holds its lock" \
                 "(at most ${limit} s)..." >&2
        fi
        sleep 1
        waited=$((waited + 1))
    done
    return 0
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    slamvale_wait_for_apt
fi
