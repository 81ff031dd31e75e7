#!/usr/bin/env bash
# Backups killed during their copy, as a closed laptop or a killed window
# would. The killed backup may leave its hidden partial copy; the next backup
# (odd kills) or the next open (even kills) must remove it, while a backup
# still running in another program keeps its copy and finishes.
# Passes when nothing partial is left after each next backup or open, every
# finished backup passes integrity_check and holds every contract, and every
# backup that ran beside an open finished.
#
#   bench/reliability_kill_backup.sh [KILLS=20] [CONTRACTS=20000]
#
# PACTORA_BIN_DIR names the build's bin folder (default: build/bin of the project).
set -euo pipefail

kills=${1:-20}
contracts=${2:-20000}
here=$(cd "$(dirname "$0")" && pwd)
bin=${PACTORA_BIN_DIR:-$here/../build/bin}
cli=$bin/pactora-cli
[[ -x $cli ]] || { echo "missing $cli (build the pactora-cli target)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed (apt-get install sqlite3)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
reg=$work/reg.pctdb
"$cli" demo "$reg" --contracts "$contracts" >/dev/null 2>&1
stored=$(sqlite3 "$reg" "SELECT count(*) FROM tblContracts")
size_mb=$(($(stat -c %s "$reg") / 1048576))

now_ms() { echo $(($(date +%s%N) / 1000000)); }
sleep_ms() { sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"; }
partials() { find "$work" -maxdepth 1 -name '.*.partial*' | wc -l; }
partial_bytes() { find "$work" -maxdepth 1 -name '.*.partial*' -printf '%s\n' | awk '{s += $1} END {print s + 0}'; }
# Backups are named to the second: let the second of the last one pass.
next_second() { sleep_ms $((1000 - 10#$(date +%N) / 1000000 + 20)); }
backup_ok() {
    [[ -f $1 && $(sqlite3 "$1" "PRAGMA integrity_check") == ok &&
        $(sqlite3 "$1" "SELECT count(*) FROM tblContracts") == "$stored" ]]
}

t0=$(now_ms)
first=$("$cli" backup "$reg")
duration=$(($(now_ms) - t0))
backup_ok "$first" || { echo "an undisturbed backup is not sound" >&2; exit 1; }
rm -f "$first"
echo "register: $contracts contracts, $size_mb MB; one backup takes $duration ms; $kills kills within it"

failures=0
cleaned=0
left_behind=0
left_bytes=0
for k in $(seq 1 "$kills"); do
    next_second
    delay=$(((RANDOM * 32768 + RANDOM) % (duration > 0 ? duration : 1)))
    "$cli" backup "$reg" >/dev/null 2>&1 &
    pid=$!
    sleep_ms "$delay"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    left=$(partials)
    left_behind=$((left_behind + left))
    left_bytes=$((left_bytes + $(partial_bytes)))
    problems=()
    next_second
    if ((k % 2 == 1)); then
        how="next backup"
        b=$("$cli" backup "$reg" 2>"$work/err") || problems+=("next backup failed: $(tr '\n' ' ' <"$work/err")")
        [[ -z ${b:-} ]] || backup_ok "$b" || problems+=("next backup unsound")
    else
        how="next open"
        "$cli" info "$reg" >/dev/null 2>"$work/err" || problems+=("open failed: $(tr '\n' ' ' <"$work/err")")
    fi
    after=$(partials)
    [[ $after -eq 0 ]] && cleaned=$((cleaned + 1)) || problems+=("$after partial files still there")
    [[ $(sqlite3 "$reg" "PRAGMA integrity_check") == ok ]] || problems+=("register fails integrity_check")
    status=ok
    if [[ ${#problems[@]} -gt 0 ]]; then
        status="FAIL: $(printf '%s; ' "${problems[@]}")"
        failures=$((failures + 1))
    fi
    printf 'kill %2d at %4d ms: %d partial files left, then %s: %d left -> %s\n' "$k" "$delay" "$left" "$how" "$after" "$status"
    find "$work" -maxdepth 1 -name '[0-9]*-reg.pctdb' -delete
done

# A running backup's copy is not a leftover: opens during it must leave it be.
beside=5
sound_beside=0
for i in $(seq 1 "$beside"); do
    next_second
    "$cli" backup "$reg" >"$work/live.out" 2>"$work/live.err" &
    pid=$!
    sleep_ms $((duration / 2))
    "$cli" info "$reg" >/dev/null 2>&1 || true
    rc=0
    wait "$pid" || rc=$?
    if [[ $rc -ne 0 ]] || ! backup_ok "$(cat "$work/live.out")"; then
        echo "backup beside an open $i: FAIL: exit $rc $(tr '\n' ' ' <"$work/live.err")"
        failures=$((failures + 1))
    else
        sound_beside=$((sound_beside + 1))
    fi
    find "$work" -maxdepth 1 -name '[0-9]*-reg.pctdb' -delete
done

echo "kills: $kills, partial files left by the kills: $left_behind ($((left_bytes / 1048576)) MB), kills cleaned up by the next backup or open: $cleaned of $kills; sound backups beside an open: $sound_beside of $beside; failures: $failures"
[[ $failures -eq 0 && $cleaned -eq $kills && $sound_beside -eq $beside ]] && echo PASS || echo FAIL
[[ $failures -eq 0 && $cleaned -eq $kills && $sound_beside -eq $beside ]]
