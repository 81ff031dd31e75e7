#!/usr/bin/env bash
# `pactora-cli copy` killed with SIGKILL at random moments, into a new register
# file and into an empty database on a PostgreSQL server (a private cluster for
# the run). A killed copy must leave nothing that looks like a register: no file
# under the target's name (it is written under a hidden name and named once
# complete), no table in the database (schema and rows are one transaction).
# The hidden file a killed file copy leaves must be gone after the next copy to
# that target. A copy that finished before its kill must be complete.
#
#   bench/reliability_kill_copy.sh [KILLS=20] [CONTRACTS=20000]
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
# shellcheck source=bench/server_cluster.sh
source "$here/server_cluster.sh"

work=$(mktemp -d)
trap 'server_stop; rm -rf "$work"' EXIT
chmod 755 "$work"
server_start "$work"

source=$work/source.pctdb
"$cli" demo "$source" --contracts "$contracts" >/dev/null 2>&1
tables=$(sqlite3 "$source" "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY 1")
# "table=rows" for every table, the same on either backend.
counts_file() { for t in $tables; do echo "$t=$(sqlite3 "$1" "SELECT count(*) FROM $t")"; done; }
counts_server() { for t in $tables; do echo "$t=$(server_psql "$1" -At -c "SELECT count(*) FROM $t")"; done; }
server_tables() { server_psql "$1" -At -c "SELECT count(*) FROM pg_tables WHERE schemaname = current_schema()"; }
expected=$(counts_file "$source")

now_ms() { echo $(($(date +%s%N) / 1000000)); }
sleep_ms() { sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"; }
random_below() { echo $(((RANDOM * 32768 + RANDOM) % ($1 > 0 ? $1 : 1))); }
# The server ends a killed program's session at its next word to it; until then
# its transaction may still be open. Wait for that, as the next user would.
wait_released() {
    for _ in $(seq 1 600); do
        [[ $(server_psql postgres -At -c "SELECT count(*) FROM pg_stat_activity WHERE datname = '$1'") == 0 ]] && return 0
        sleep 0.1
    done
    echo "the server kept a session of $1 for 60 s" >&2
}

# One copy left alone of each kind: its time sets the window for the kills.
out=$work/out
mkdir -p "$out"
target=$out/copy.pctdb
t0=$(now_ms)
"$cli" copy "$source" "$target" >/dev/null
file_ms=$(($(now_ms) - t0))
[[ $(counts_file "$target") == "$expected" ]] || { echo "an undisturbed file copy is not complete" >&2; exit 1; }
rm -f "$target"
server_createdb probe
t0=$(now_ms)
"$cli" copy "$source" "$(server_uri probe)" >/dev/null
server_ms=$(($(now_ms) - t0))
[[ $(counts_server probe) == "$expected" ]] || { echo "an undisturbed server copy is not complete" >&2; exit 1; }
echo "source: $contracts contracts; one copy takes ${file_ms} ms to a file, ${server_ms} ms to the server; $kills kills each"

left=0
finished=0
for k in $(seq 1 "$kills"); do
    delay=$(random_below "$file_ms")
    "$cli" copy "$source" "$target" >/dev/null 2>&1 &
    pid=$!
    sleep_ms "$delay"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    status=nothing
    if [[ -e $target ]]; then
        if [[ $(counts_file "$target") == "$expected" && $(sqlite3 "$target" "PRAGMA integrity_check") == ok ]]; then
            status=finished
            finished=$((finished + 1))
        else
            status="LEFT an incomplete register"
            left=$((left + 1))
        fi
        rm -f "$target"
    fi
    hidden=$(find "$out" -mindepth 1 -name '.*' | wc -l)
    printf 'file   kill %2d at %5d ms: %s (hidden files now %d)\n' "$k" "$delay" "$status" "$hidden"
done
# The next copy to the target removes what the killed ones left beside it.
"$cli" copy "$source" "$target" >/dev/null
hidden=$(find "$out" -mindepth 1 -name '.*' | wc -l)
[[ $(counts_file "$target") == "$expected" ]] || { echo "the copy after the kills is not complete" >&2; left=$((left + 1)); }
left=$((left + hidden))
echo "file: hidden files left after the next copy: $hidden"

for k in $(seq 1 "$kills"); do
    db=kill$k
    server_createdb "$db"
    delay=$(random_below "$server_ms")
    "$cli" copy "$source" "$(server_uri "$db")" >/dev/null 2>&1 &
    pid=$!
    sleep_ms "$delay"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    wait_released "$db"
    status=nothing
    if [[ $(server_tables "$db") != 0 ]]; then
        if [[ $(counts_server "$db") == "$expected" ]]; then
            status=finished
            finished=$((finished + 1))
        else
            status="LEFT $(server_tables "$db") tables"
            left=$((left + 1))
        fi
    fi
    printf 'server kill %2d at %5d ms: %s\n' "$k" "$delay" "$status"
done

echo "kills: $((kills * 2)) (copy had already finished: $finished), left anything behind: $left"
[[ $left -eq 0 ]] && echo PASS || echo FAIL
exit $((left > 0))
