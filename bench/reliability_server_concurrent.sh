#!/usr/bin/env bash
# Users saving contracts into one register on a PostgreSQL server (a private
# cluster for the run) at the same time, back to back. Passes when no save is
# lost, no writer saw an error, and every save's second write hit its own
# contract.
#
#   bench/reliability_server_concurrent.sh [SECONDS=60] [WRITERS=8] [PAUSE_MS=0]
#
# PACTORA_BIN_DIR names the build's bin folder (default: build/bin of the project).
set -euo pipefail

seconds=${1:-60}
writers=${2:-8}
pause=${3:-0}
here=$(cd "$(dirname "$0")" && pwd)
bin=${PACTORA_BIN_DIR:-$here/../build/bin}
for tool in "$bin/pactora-cli" "$bin/pactora-writer"; do
    [[ -x $tool ]] || { echo "missing $tool (build the pactora-cli and pactora-writer targets)" >&2; exit 2; }
done
# shellcheck source=bench/server_cluster.sh
source "$here/server_cluster.sh"

work=$(mktemp -d)
trap 'server_stop; rm -rf "$work"' EXIT
chmod 755 "$work"
server_start "$work"
server_createdb shared
register=$(server_uri shared)
"$bin/pactora-cli" create "$register" >/dev/null

echo "$writers writers saving into one server register for $seconds s (think time 0-$((2 * pause)) ms) ..."
pids=()
for p in $(seq 1 "$writers"); do
    "$bin/pactora-writer" "$register" --id "$p" --seconds "$seconds" --pause-ms "$pause" \
        >"$work/writer$p.out" 2>"$work/writer$p.err" &
    pids+=($!)
done
failed_writers=0
for pid in "${pids[@]}"; do
    wait "$pid" || failed_writers=$((failed_writers + 1))
done

reported=0
errors=0
for p in $(seq 1 "$writers"); do
    read -r _ saves _ errs _ opens _ longest <"$work/writer$p.out" || { saves=0; errs=1; opens=0; longest=0; }
    printf '  writer %d: %6d saves, %d errors, %3d opens, longest save %s ms\n' "$p" "$saves" "$errs" "$opens" "$longest"
    reported=$((reported + saves))
    errors=$((errors + errs))
done
error_lines=$(cat "$work"/writer*.err | wc -l)
if [[ $error_lines -gt 0 ]]; then
    echo "  error texts (distinct):"
    cat "$work"/writer*.err | sort | uniq -c | sort -rn | head -10 | sed 's/^/    /'
fi

q() { server_psql shared -At -c "$1"; }
stored=$(q "SELECT count(*) FROM tblContracts")
distinct=$(q "SELECT count(DISTINCT Name) FROM tblContracts")
mismatched=$(q "SELECT count(*) FROM tblContracts WHERE Notes IS DISTINCT FROM 'note of ' || Name")

echo "saves reported: $reported   rows stored: $stored   distinct names: $distinct   saves/s: $((reported / seconds))"
echo "errors: $errors   error lines: $error_lines   update on a wrong row: $mismatched"

status=0
[[ $stored -eq $reported ]] || { echo "FAIL: $((reported - stored)) saves lost (or rows not reported)"; status=1; }
[[ $distinct -eq $stored ]] || { echo "FAIL: duplicate contract names"; status=1; }
[[ $errors -eq 0 && $error_lines -eq 0 && $failed_writers -eq 0 ]] || { echo "FAIL: writers reported errors"; status=1; }
[[ $mismatched -eq 0 ]] || { echo "FAIL: updates landed on the wrong contract"; status=1; }
[[ $status -eq 0 ]] && echo "PASS"
exit $status
