#!/usr/bin/env bash
# What checking a register costs next to opening it, on a large register:
# the figures behind running no integrity check on open (only `check`, the
# upgrade and backups check). Prints medians of RUNS runs, warm file cache.
#
#   bench/open_check_cost.sh [CONTRACTS=100000] [RUNS=5]
#
# PACTORA_BIN_DIR names the build's bin folder (default: build/bin of the project).
set -euo pipefail

contracts=${1:-100000}
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
bin=${PACTORA_BIN_DIR:-$here/../build/bin}
cli=$bin/pactora-cli
[[ -x $cli ]] || { echo "missing $cli (build the pactora-cli target)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed (apt-get install sqlite3)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
reg=$work/reg.pctdb
"$cli" demo "$reg" --contracts "$contracts" >/dev/null 2>&1

median_ms() {
    local times=()
    for _ in $(seq 1 "$runs"); do
        local t0
        t0=$(date +%s%N)
        "$@" >/dev/null 2>&1 || true
        times+=($((($(date +%s%N) - t0) / 1000000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

echo "register: $contracts contracts, $(($(stat -c %s "$reg") / 1048576)) MB; medians of $runs runs"
printf '  %-44s %6s ms\n' "open (pactora-cli info)" "$(median_ms "$cli" info "$reg")"
printf '  %-44s %6s ms\n' "open and list every contract (list --format csv)" "$(median_ms "$cli" list "$reg" --format csv)"
printf '  %-44s %6s ms\n' "quick check (sqlite3 PRAGMA quick_check)" "$(median_ms sqlite3 "$reg" "PRAGMA quick_check")"
printf '  %-44s %6s ms\n' "full integrity check (PRAGMA integrity_check)" "$(median_ms sqlite3 "$reg" "PRAGMA integrity_check")"
printf '  %-44s %6s ms\n' "full register check (pactora-cli check)" "$(median_ms "$cli" check "$reg")"
# Backups are named to the second: each run starts in a second of its own.
times=()
for _ in $(seq 1 "$runs"); do
    sleep 1.1
    t0=$(date +%s%N)
    "$cli" backup "$reg" >/dev/null
    times+=($((($(date +%s%N) - t0) / 1000000)))
done
printf '  %-44s %6s ms\n' "backup with its check (pactora-cli backup)" "$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")"
