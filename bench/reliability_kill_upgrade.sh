#!/usr/bin/env bash
# The upgrade killed at random moments, as a power cut or a killed window would.
# After each kill the register must pass integrity_check, stand at one of the
# step versions with exactly that version's schema, any backup beside it must
# open, and the next upgrade must finish it to the same result as an upgrade
# that was never interrupted.
#
#   bench/reliability_kill_upgrade.sh [KILLS=30] [CONTRACTS=20000]
#
# PACTORA_BIN_DIR names the build's bin folder (default: build/bin of the project).
# KILL_WINDOW_MS narrows the kills to the start of the run, e.g. 40 to aim at the
# backup and the first steps, which a window over the whole upgrade rarely hits.
set -euo pipefail

kills=${1:-30}
contracts=${2:-20000}
admins=$((contracts / 20))
here=$(cd "$(dirname "$0")" && pwd)
bin=${PACTORA_BIN_DIR:-$here/../build/bin}
cli=$bin/pactora-cli
for tool in "$cli" "$bin/bench_upgrade"; do
    [[ -x $tool ]] || { echo "missing $tool (build the pactora-cli and bench_upgrade targets)" >&2; exit 2; }
done
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed (apt-get install sqlite3)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
steps=(1.0 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2.0 2.1 2.2)
newest=$(printf '%.2f' "${steps[-1]}")

version_of() { sqlite3 "$1" "SELECT printf('%.2f', DBVersion) FROM tblSettings"; }
schema_of() { sqlite3 "$1" "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"; }
# The rows, but for the register's identity: each upgrade to 2.2 draws its own.
dump_of() { sqlite3 "$1" .dump | grep -v '^INSERT INTO tblRegisterIdentity '; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The schema every step version must have, made by the shipped scripts.
mkdir -p "$work/ref"
for v in "${steps[@]}"; do
    "$cli" create "$work/ref/$v.pctdb" --at-version "$v" >/dev/null
    schema_of "$work/ref/$v.pctdb" >"$work/ref/$v.schema"
done

master=$work/master.pctdb
"$bin/bench_upgrade" --make "$master" --contracts "$contracts" --admins "$admins" >/dev/null
master_contracts=$(sqlite3 "$master" "SELECT count(*) FROM tblContracts")

# An upgrade never interrupted: its duration sets the window for the kills,
# its content is what every resumed upgrade must end with.
durations=()
for i in 1 2; do
    mkdir -p "$work/clean$i"
    cp "$master" "$work/clean$i/reg.pctdb"
    start=$(now_ms)
    "$cli" upgrade "$work/clean$i/reg.pctdb" --yes >/dev/null 2>&1
    durations+=($(($(now_ms) - start)))
done
window=${KILL_WINDOW_MS:-$(((durations[0] + durations[1]) / 2))}
dump_of "$work/clean1/reg.pctdb" >"$work/clean.dump"
dump_of "$work/clean2/reg.pctdb" | cmp -s - "$work/clean.dump" ||
    { echo "two uninterrupted upgrades differ; the comparison below would mean nothing" >&2; exit 1; }
echo "register: $contracts contracts, $admins administrators; one upgrade takes ${durations[*]} ms; $kills kills within ${window} ms"

declare -A landed=()
failures=0
hot_journals=0
partials_total=0
before_kill=0
for k in $(seq 1 "$kills"); do
    dir=$work/kill$k
    mkdir -p "$dir"
    copy=$dir/reg.pctdb
    cp "$master" "$copy"
    delay=$((RANDOM * 32768 + RANDOM))
    delay=$((delay % window))
    "$cli" upgrade "$copy" --yes >"$dir/upgrade.log" 2>&1 &
    pid=$!
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    kill -KILL "$pid" 2>/dev/null || true
    rc=0
    wait "$pid" 2>/dev/null || rc=$?
    problems=()
    finished=""
    if [[ $rc -ne 137 ]]; then
        finished=" (had finished, exit $rc)"
        before_kill=$((before_kill + 1))
    fi

    journal=no
    if [[ -e $copy-journal ]]; then
        journal=yes
        hot_journals=$((hot_journals + 1))
    fi
    # The first reader rolls a hot journal back; the check must then pass.
    integrity=$(sqlite3 "$copy" "PRAGMA integrity_check" 2>&1 | head -1)
    [[ $integrity == ok ]] || problems+=("integrity: $integrity")
    version=$(version_of "$copy" 2>&1 || true)
    short=${version%0}
    if [[ -f $work/ref/$short.schema ]]; then
        schema_of "$copy" | cmp -s - "$work/ref/$short.schema" || problems+=("schema differs from a $short register")
    else
        problems+=("version '$version' is not a step version")
    fi
    landed[$short]=$((${landed[$short]:-0} + 1))

    backups=0
    for b in "$dir"/[0-9]*-reg.pctdb; do
        [[ -e $b ]] || continue
        backups=$((backups + 1))
        [[ $(sqlite3 "$b" "PRAGMA integrity_check" 2>&1 | head -1) == ok ]] || problems+=("backup $(basename "$b") fails integrity_check")
        [[ $(version_of "$b" 2>&1) == 1.00 ]] || problems+=("backup $(basename "$b") is not at 1.0")
        [[ $(sqlite3 "$b" "SELECT count(*) FROM tblContracts" 2>&1) == "$master_contracts" ]] ||
            problems+=("backup $(basename "$b") lacks contracts")
    done
    partials=$(find "$dir" -name '.*.partial' | wc -l)
    journals_of_partials=$(find "$dir" -name '.*.partial-journal' | wc -l)
    partials_total=$((partials_total + journals_of_partials))
    partials_total=$((partials_total + partials))
    [[ $short == 1.0 || $backups -ge 1 ]] || problems+=("upgraded past 1.0 without a backup")

    # Resume. Backups are named to the second, so let the second of the killed
    # run's backup pass first: two backups within one second collide by design.
    sleep 1
    if "$cli" upgrade "$copy" --yes >"$dir/resume.log" 2>&1; then
        [[ $(version_of "$copy") == "$newest" ]] || problems+=("resume ended at $(version_of "$copy")")
        dump_of "$copy" | cmp -s - "$work/clean.dump" || problems+=("resumed register differs from an uninterrupted upgrade")
    else
        problems+=("resume failed: $(tr '\n' ' ' <"$dir/resume.log" | tail -c 300)")
    fi

    status=ok
    if [[ ${#problems[@]} -gt 0 ]]; then
        status="FAIL: $(printf '%s; ' "${problems[@]}")"
        failures=$((failures + 1))
    fi
    printf 'kill %2d at %4d ms%s: version %s, hot journal %s, backups %d, partial copies %d -> %s\n' \
        "$k" "$delay" "$finished" "$short" "$journal" "$backups" "$partials" "$status"
    [[ ${#problems[@]} -gt 0 ]] || rm -rf "$dir"
done

summary=""
for v in "${steps[@]}"; do
    [[ -n ${landed[$v]:-} ]] && summary+="$v: ${landed[$v]}  "
done
echo "landed at: $summary"
echo "kills: $kills (process had already finished: $before_kill), hot journals rolled back: $hot_journals, leftover partial backup files: $partials_total, failures: $failures"
[[ $failures -eq 0 ]] && echo PASS || echo FAIL
exit $((failures > 0))
