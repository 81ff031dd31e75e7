#!/usr/bin/env bash
# Several users saving contracts into one register at the same time.
# Passes when no save is lost, no writer saw an error (no "database is locked"),
# every save's second write hit its own contract, and the file is intact.
#
#   bench/reliability_concurrent.sh [SECONDS=30] [WRITERS=4] [PAUSE_MS=0]
#
# PAUSE_MS gives each writer a think time of 0 to 2*PAUSE_MS ms after every save;
# 0 saves back to back, far harder than any office.
# PACTORA_BIN_DIR names the build's bin folder (default: build/bin of the project).
set -euo pipefail

seconds=${1:-30}
writers=${2:-4}
pause=${3:-0}
here=$(cd "$(dirname "$0")" && pwd)
bin=${PACTORA_BIN_DIR:-$here/../build/bin}
# shellcheck source=bench/writers.sh
source "$here/writers.sh"
for tool in "$bin/pactora-cli" "$bin/pactora-writer"; do
    [[ -x $tool ]] || { echo "missing $tool (build the pactora-cli and pactora-writer targets)" >&2; exit 2; }
done
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed (apt-get install sqlite3)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
register=$work/shared.pctdb
"$bin/pactora-cli" create "$register" >/dev/null

echo "$writers writers saving into one register for $seconds s (think time 0-$((2 * pause)) ms) ..."
writers_run "$register"
locked_lines=$(cat "$work"/writer*.err | grep -ci 'locked' || true)

stored=$(sqlite3 "$register" "SELECT count(*) FROM tblContracts")
distinct=$(sqlite3 "$register" "SELECT count(DISTINCT Name) FROM tblContracts")
mismatched=$(sqlite3 "$register" "SELECT count(*) FROM tblContracts WHERE Notes IS NOT 'note of ' || Name")
integrity=$(sqlite3 "$register" "PRAGMA integrity_check")

echo "saves reported: $reported   rows stored: $stored   distinct names: $distinct   saves/s: $((reported / seconds))"
echo "errors: $errors   error lines: $error_lines   'locked' lines: $locked_lines   update on a wrong row: $mismatched"
echo "integrity_check: $integrity"

writers_verdict
[[ $integrity == ok ]] || { echo "FAIL: integrity_check"; status=1; }
[[ $status -eq 0 ]] && echo "PASS"
exit $status
