#!/usr/bin/env bash
# Registers with a few changed bytes, as a failing disk or a bad copy leaves
# them. A copy counts as damaged when sqlite3's own integrity_check fails.
# Passes when `pactora-cli check` reports every damaged copy (exit 1), and
# every error that `list`, `info` or `check` print names the file.
#
#   bench/reliability_damaged.sh [COPIES=30] [CONTRACTS=2000] [BYTES=4]
#
# PACTORA_BIN_DIR names the build's bin folder (default: build/bin of the project).
set -euo pipefail

copies=${1:-30}
contracts=${2:-2000}
bytes=${3:-4}
here=$(cd "$(dirname "$0")" && pwd)
bin=${PACTORA_BIN_DIR:-$here/../build/bin}
cli=$bin/pactora-cli
[[ -x $cli ]] || { echo "missing $cli (build the pactora-cli target)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed (apt-get install sqlite3)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
master=$work/master.pctdb
"$cli" demo "$master" --contracts "$contracts" >/dev/null 2>&1
size=$(stat -c %s "$master")
page=$(sqlite3 "$master" "PRAGMA page_size")

damaged=0 reported=0 tried=0 sound_but_reported=0
list_ok=0 info_ok=0 errors=0 errors_naming=0 failures=0
while ((damaged < copies && tried < copies * 20)); do
    tried=$((tried + 1))
    copy=$work/copy$tried.pctdb
    cp "$master" "$copy"
    # Bytes past the first page: the header page damaged makes every tool
    # refuse the file outright, which proves little.
    for _ in $(seq 1 "$bytes"); do
        offset=$((page + (RANDOM * 32768 + RANDOM) % (size - page)))
        printf "\\x$(printf %02x $((RANDOM % 256)))" | dd of="$copy" bs=1 seek="$offset" conv=notrunc status=none
    done
    rc=0
    "$cli" check "$copy" >"$work/check.out" 2>"$work/check.err" || rc=$?
    if [[ $(sqlite3 "$copy" "PRAGMA integrity_check" 2>&1 | head -1) == ok ]]; then
        [[ $rc -eq 0 ]] || sound_but_reported=$((sound_but_reported + 1))
        rm -f "$copy"
        continue
    fi
    damaged=$((damaged + 1))
    problems=()
    [[ $rc -eq 1 ]] && reported=$((reported + 1)) || problems+=("check exited $rc")
    for cmd in list info; do
        crc=0
        "$cli" "$cmd" "$copy" >/dev/null 2>"$work/$cmd.err" || crc=$?
        if [[ $crc -eq 0 ]]; then
            [[ $cmd == list ]] && list_ok=$((list_ok + 1)) || info_ok=$((info_ok + 1))
        fi
    done
    for f in check list info; do
        [[ -s $work/$f.err ]] || continue
        errors=$((errors + 1))
        grep -qF "$copy" "$work/$f.err" && errors_naming=$((errors_naming + 1)) ||
            problems+=("$f error without the file name: $(head -c 200 "$work/$f.err" | tr '\n' ' ')")
    done
    if [[ ${#problems[@]} -gt 0 ]]; then
        failures=$((failures + 1))
        echo "copy $tried: FAIL: $(printf '%s; ' "${problems[@]}")"
    fi
    rm -f "$copy"
done

echo "register: $contracts contracts; $bytes bytes changed per copy; $tried copies made, $damaged damaged (integrity_check fails)"
echo "check reported damaged: $reported of $damaged; sound copies check still reported (bad dates or links): $sound_but_reported"
echo "on the damaged copies list exited 0: $list_ok, info exited 0: $info_ok; error texts: $errors, naming the file: $errors_naming"
[[ $failures -eq 0 && $damaged -gt 0 ]] && echo PASS || echo FAIL
exit $((failures > 0 || damaged == 0))
