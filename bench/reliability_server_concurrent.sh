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
# shellcheck source=bench/writers.sh
source "$here/writers.sh"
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
writers_run "$register"

q() { server_psql shared -At -c "$1"; }
stored=$(q "SELECT count(*) FROM tblContracts")
distinct=$(q "SELECT count(DISTINCT Name) FROM tblContracts")
mismatched=$(q "SELECT count(*) FROM tblContracts WHERE Notes IS DISTINCT FROM 'note of ' || Name")

echo "saves reported: $reported   rows stored: $stored   distinct names: $distinct   saves/s: $((reported / seconds))"
echo "errors: $errors   error lines: $error_lines   update on a wrong row: $mismatched"

writers_verdict
[[ $status -eq 0 ]] && echo "PASS"
exit $status
