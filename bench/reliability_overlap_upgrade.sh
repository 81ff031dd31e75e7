#!/usr/bin/env bash
# Two or three users opening one old register at nearly the same moment, each
# agreeing to the upgrade. Every run must end with the register at 2.2,
# byte for byte the same content as one upgrade alone, every program exiting 0
# with no error shown, exactly one backup (of the register as it was) and no
# partial copy left.
#
#   bench/reliability_overlap_upgrade.sh [RUNS=50] [CONTRACTS=2000] [START_VERSIONS="1.0 1.7"]
#
# Odd runs start two upgrades, even runs three, each at a random offset of
# 0-1,000 ms from the start of the run.
# PACTORA_BIN_DIR names the build's bin folder (default: build/bin of the project).
set -euo pipefail

runs=${1:-50}
contracts=${2:-2000}
read -r -a starts <<<"${3:-1.0 1.7}"
here=$(cd "$(dirname "$0")" && pwd)
bin=${PACTORA_BIN_DIR:-$here/../build/bin}
cli=$bin/pactora-cli
[[ -x $cli ]] || { echo "missing $cli (build the pactora-cli target)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed (apt-get install sqlite3)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

version_of() { sqlite3 "$1" "SELECT printf('%.2f', DBVersion) FROM tblSettings"; }
# The rows, but for the register's identity: each upgrade to 2.2 draws its own.
dump_of() { sqlite3 "$1" .dump | grep -v '^INSERT INTO tblRegisterIdentity '; }
random_ms() { echo $(((RANDOM * 32768 + RANDOM) % 1001)); }
sleep_ms() { sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"; }

# Contracts with an administrator and another party inline, as registers
# before 1.3 and 1.4 hold them; later versions keep only the common columns.
fill() {
    local file=$1 version=$2 extra="" values=""
    if [[ $version == 1.0 ]]; then
        extra=", AdministratorName, OtherCompanyName, OtherPhone"
        values=", 'Admin ' || (i % 40), 'Company ' || (i % 300), CASE WHEN i % 7 = 0 THEN '555' ELSE '' END"
    fi
    sqlite3 "$file" "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $contracts)
        INSERT INTO tblContracts (Name, Serial, Notes, CommencementDate, TerminationDate$extra)
        SELECT 'Contract ' || i, 'SN-' || i, hex(randomblob(60)), '2024-01-01 00:00:00',
               date('2025-01-01', '+' || (i % 700) || ' days') || ' 00:00:00'$values FROM n"
}

total_failures=0
for start in "${starts[@]}"; do
    master=$work/master-$start.pctdb
    "$cli" create "$master" --at-version "$start" >/dev/null
    fill "$master" "$start"
    mkdir -p "$work/single"
    cp "$master" "$work/single/reg.pctdb"
    t0=$(date +%s%N)
    "$cli" upgrade "$work/single/reg.pctdb" --yes >/dev/null 2>&1
    single_ms=$((($(date +%s%N) - t0) / 1000000))
    dump_of "$work/single/reg.pctdb" >"$work/single.dump"
    rm -rf "$work/single"

    failures=0
    processes=0
    for r in $(seq 1 "$runs"); do
        dir=$work/run-$start-$r
        mkdir -p "$dir"
        cp "$master" "$dir/reg.pctdb"
        n=$((r % 2 == 1 ? 2 : 3))
        offsets=()
        for i in $(seq 1 "$n"); do offsets+=("$(random_ms)"); done
        pids=()
        for i in $(seq 1 "$n"); do
            (sleep_ms "${offsets[$((i - 1))]}"; exec "$cli" upgrade "$dir/reg.pctdb" --yes) \
                >"$dir/out$i" 2>"$dir/err$i" &
            pids+=($!)
        done
        problems=()
        for i in $(seq 1 "$n"); do
            rc=0
            wait "${pids[$((i - 1))]}" || rc=$?
            processes=$((processes + 1))
            [[ $rc -eq 0 ]] || problems+=("upgrade $i exited $rc")
            # The question, the answer and progress lines are all a user should see.
            if grep -Eiq 'error|fail|could not|not compatible|busy|already exists' "$dir/err$i"; then
                problems+=("upgrade $i said: $(grep -Ei 'error|fail|could not|not compatible|busy|already exists' "$dir/err$i" | head -2 | tr '\n' ' ')")
            fi
            grep -q 'version 2.2$' "$dir/out$i" || problems+=("upgrade $i did not end at 2.2")
        done
        [[ $(version_of "$dir/reg.pctdb") == 2.20 ]] || problems+=("register at $(version_of "$dir/reg.pctdb")")
        [[ $(sqlite3 "$dir/reg.pctdb" "PRAGMA integrity_check") == ok ]] || problems+=("integrity_check fails")
        dump_of "$dir/reg.pctdb" | cmp -s - "$work/single.dump" || problems+=("differs from one upgrade alone")
        backups=$(find "$dir" -name '[0-9]*-reg.pctdb' | wc -l)
        [[ $backups -eq 1 ]] || problems+=("$backups backups")
        for b in "$dir"/[0-9]*-reg.pctdb; do
            [[ -e $b ]] || continue
            [[ $(version_of "$b") == "$(printf '%.2f' "$start")" ]] || problems+=("backup at $(version_of "$b")")
        done
        leftovers=$(find "$dir" -name '.*partial*' | wc -l)
        [[ $leftovers -eq 0 ]] || problems+=("$leftovers partial files left")

        if [[ ${#problems[@]} -gt 0 ]]; then
            failures=$((failures + 1))
            printf 'from %s run %2d (%d upgrades at %s ms): FAIL: %s\n' "$start" "$r" "$n" "${offsets[*]}" \
                "$(printf '%s; ' "${problems[@]}")"
        else
            rm -rf "$dir"
        fi
    done
    echo "from $start ($contracts contracts, one upgrade alone ${single_ms} ms): $runs runs, $processes upgrades, $((runs - failures)) runs ended at 2.2 as one upgrade alone, failures: $failures"
    total_failures=$((total_failures + failures))
done
[[ $total_failures -eq 0 ]] && echo PASS || echo FAIL
exit $((total_failures > 0))
