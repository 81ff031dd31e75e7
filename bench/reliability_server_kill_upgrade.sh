#!/usr/bin/env bash
# The upgrade of a register on a PostgreSQL server (a private cluster for the
# run) killed with SIGKILL at random moments. Once the server has let go of the
# killed program's connection, the register must stand at one of the step
# versions with exactly that version's schema (each step is one transaction),
# any backup made must be a sound register file at 1.0, and the next upgrade
# must finish it to the same rows as an upgrade never interrupted.
#
#   bench/reliability_server_kill_upgrade.sh [KILLS=20] [CONTRACTS=20000]
#
# PACTORA_BIN_DIR names the build's bin folder (default: build/bin of the project).
set -euo pipefail

kills=${1:-20}
contracts=${2:-20000}
admins=$((contracts / 20))
here=$(cd "$(dirname "$0")" && pwd)
bin=${PACTORA_BIN_DIR:-$here/../build/bin}
cli=$bin/pactora-cli
for tool in "$cli" "$bin/bench_upgrade"; do
    [[ -x $tool ]] || { echo "missing $tool (build the pactora-cli and bench_upgrade targets)" >&2; exit 2; }
done
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed (apt-get install sqlite3)" >&2; exit 2; }
# shellcheck source=bench/server_cluster.sh
source "$here/server_cluster.sh"

work=$(mktemp -d)
trap 'server_stop; rm -rf "$work"' EXIT
chmod 755 "$work"
server_start "$work"
steps=(1.0 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2.0 2.1 2.2)
newest=$(printf '%.2f' "${steps[-1]}")

q() { server_psql "$1" -At -c "$2"; }
version_of() { q "$1" "SELECT to_char(DBVersion, 'FM0.00') FROM tblSettings"; }
schema_of() {
    q "$1" "SELECT table_name || '.' || column_name || ' ' || data_type || ' ' || COALESCE(column_default, '')
            FROM information_schema.columns WHERE table_schema = current_schema() ORDER BY 1;
            SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema() ORDER BY 1"
}
rows_of() {
    local db=$1 t
    # The register's identity aside: each upgrade to 2.2 draws its own.
    for t in $(q "$db" "SELECT tablename FROM pg_tables WHERE schemaname = current_schema()
                        AND tablename <> 'tblregisteridentity' ORDER BY 1"); do
        echo "== $t"
        q "$db" "SELECT x::text FROM $t x ORDER BY 1"
    done
}
# The server ends a killed program's session at its next word to it; until then
# an open transaction may still be running. Wait for that, as the next user would.
wait_released() {
    for _ in $(seq 1 600); do
        [[ $(q postgres "SELECT count(*) FROM pg_stat_activity WHERE datname = '$1'") == 0 ]] && return 0
        sleep 0.1
    done
    echo "the server kept a session of $1 for 60 s" >&2
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The schema every step version must have, made by the shipped scripts.
mkdir -p "$work/ref"
for v in "${steps[@]}"; do
    db=ref_${v/./_}
    server_createdb "$db"
    "$cli" create "$(server_uri "$db")" --at-version "$v" >/dev/null
    schema_of "$db" >"$work/ref/$v.schema"
done

# The 1.0 register bench_upgrade makes, moved table by table into a 1.0 server register.
"$bin/bench_upgrade" --make "$work/master.pctdb" --contracts "$contracts" --admins "$admins" >/dev/null
server_createdb master
"$cli" create "$(server_uri master)" --at-version 1.0 >/dev/null
server_psql master -c "DELETE FROM tblSettings"
for t in $(sqlite3 "$work/master.pctdb" "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"); do
    sqlite3 -csv -header "$work/master.pctdb" "SELECT * FROM $t" >"$work/$t.csv"
    server_psql master -c "\\copy $t ($(head -1 "$work/$t.csv")) FROM '$work/$t.csv' WITH (FORMAT csv, HEADER true)"
    if [[ $(q master "SELECT count(*) FROM information_schema.columns WHERE table_name = lower('$t') AND column_name = 'id' AND is_identity = 'YES'") == 1 ]]; then
        q master "SELECT setval(pg_get_serial_sequence(lower('$t'), 'id'), COALESCE(MAX(ID), 0) + 1, false) FROM $t" >/dev/null
    fi
done
master_contracts=$(q master "SELECT count(*) FROM tblContracts")

# An upgrade never interrupted: its duration sets the window for the kills,
# its rows are what every resumed upgrade must end with.
durations=()
for i in 1 2; do
    server_createdb "clean$i" master
    mkdir -p "$work/clean$i"
    start=$(now_ms)
    HOME=$work/clean$i "$cli" upgrade "$(server_uri "clean$i")" --yes >/dev/null 2>&1
    durations+=($(($(now_ms) - start)))
done
window=${KILL_WINDOW_MS:-$(((durations[0] + durations[1]) / 2))}
rows_of clean1 >"$work/clean.rows"
rows_of clean2 | cmp -s - "$work/clean.rows" ||
    { echo "two uninterrupted upgrades differ; the comparison below would mean nothing" >&2; exit 1; }
echo "server register: $contracts contracts, $admins administrators; one upgrade takes ${durations[*]} ms; $kills kills within ${window} ms"

declare -A landed=()
failures=0
before_kill=0
for k in $(seq 1 "$kills"); do
    db=kill$k
    dir=$work/$db
    mkdir -p "$dir"
    server_createdb "$db" master
    uri=$(server_uri "$db")
    delay=$((RANDOM * 32768 + RANDOM))
    delay=$((delay % window))
    HOME=$dir "$cli" upgrade "$uri" --yes >"$dir/upgrade.log" 2>&1 &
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
    wait_released "$db"

    version=$(version_of "$db" 2>&1 || true)
    short=${version%0}
    if [[ -f $work/ref/$short.schema ]]; then
        schema_of "$db" | cmp -s - "$work/ref/$short.schema" || problems+=("schema differs from a $short register")
    else
        problems+=("version '$version' is not a step version")
    fi
    landed[$short]=$((${landed[$short]:-0} + 1))

    backups=0
    for b in "$dir"/Documents/[0-9]*.pctdb; do
        [[ -e $b ]] || continue
        backups=$((backups + 1))
        [[ $(sqlite3 "$b" "PRAGMA integrity_check" 2>&1 | head -1) == ok ]] || problems+=("backup $(basename "$b") fails integrity_check")
        [[ $(sqlite3 "$b" "SELECT printf('%.2f', DBVersion) FROM tblSettings" 2>&1) == 1.00 ]] || problems+=("backup $(basename "$b") is not at 1.0")
        [[ $(sqlite3 "$b" "SELECT count(*) FROM tblContracts" 2>&1) == "$master_contracts" ]] ||
            problems+=("backup $(basename "$b") lacks contracts")
    done
    partials=$(find "$dir" -name '.*.partial' | wc -l)
    [[ $short == 1.0 || $backups -ge 1 ]] || problems+=("upgraded past 1.0 without a backup")

    # Resume; backups are named to the second, so let the killed run's second pass.
    sleep 1
    if HOME=$dir "$cli" upgrade "$uri" --yes >"$dir/resume.log" 2>&1; then
        [[ $(version_of "$db") == "$newest" ]] || problems+=("resume ended at $(version_of "$db")")
        rows_of "$db" | cmp -s - "$work/clean.rows" || problems+=("resumed register differs from an uninterrupted upgrade")
    else
        problems+=("resume failed: $(tr '\n' ' ' <"$dir/resume.log" | tail -c 300)")
    fi

    status=ok
    if [[ ${#problems[@]} -gt 0 ]]; then
        status="FAIL: $(printf '%s; ' "${problems[@]}")"
        failures=$((failures + 1))
    fi
    printf 'kill %2d at %5d ms%s: version %s, backups %d, partial copies %d -> %s\n' \
        "$k" "$delay" "$finished" "$short" "$backups" "$partials" "$status"
    [[ ${#problems[@]} -gt 0 ]] || rm -rf "$dir"
done

summary=""
for v in "${steps[@]}"; do
    [[ -n ${landed[$v]:-} ]] && summary+="$v: ${landed[$v]}  "
done
echo "landed at: $summary"
echo "kills: $kills (process had already finished: $before_kill), failures: $failures"
[[ $failures -eq 0 ]] && echo PASS || echo FAIL
exit $((failures > 0))
