#!/usr/bin/env bash
# A 100,000-contract register on a PostgreSQL server (a private cluster for the
# run), whole processes:
#   - pactora-cli copy of the register file to the server      (goal < 30 s)
#   - pactora-cli list URI --format csv against psql --csv running the same
#     join with the status computed in SQL, side by side, one run each after
#     one untimed run of each                                     (goal <= 1.5x)
#   - the contract grid on the server register (bench_grid): first painted
#     grid and Refresh                                 (goals < 1.5 s and < 1 s)
#
#   bench/server.sh [BUILD_DIR=build] [CONTRACTS=100000]
set -euo pipefail

build=${1:-build}
contracts=${2:-100000}
bin=$build/bin
cli=$bin/pactora-cli
[[ -x $cli ]] || { echo "no $cli: build pactora-cli first" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/server_cluster.sh
source "$here/server_cluster.sh"

work=$(mktemp -d)
trap 'server_stop; rm -rf "$work"' EXIT
chmod 755 "$work"
server_start "$work"
ms() { echo $((($(date +%s%N) - $1) / 1000000)); }

echo "Making a demo register file of $contracts contracts..."
"$cli" demo "$work/bench.pctdb" --contracts "$contracts" --seed 42 >/dev/null

server_createdb bench
uri=$(server_uri bench)
start=$(date +%s%N)
"$cli" copy "$work/bench.pctdb" "$uri" >"$work/copy.out"
copy_ms=$(ms "$start")

# The columns pactora-cli prints by default, in its order, from the same join;
# the status by the list's rule against the local present, sorted by name
# ignoring case.
read -r -d '' sql <<'EOF' || true
SELECT CASE
    WHEN c.TerminationDate IS NULL THEN 'None'
    WHEN c.TerminationDate <= localtimestamp THEN 'Expired'
    WHEN c.ReviewReminder AND c.ReminderDaysBefore IS NOT NULL
         AND c.TerminationDate < localtimestamp + c.ReminderDaysBefore * interval '1 day' THEN 'Review'
    ELSE 'Current' END AS "Status",
  c.Name AS "ContractName", to_char(c.CommencementDate, 'YYYY-MM-DD') AS "CommencementDate",
  to_char(c.TerminationDate, 'YYYY-MM-DD') AS "TerminationDate", a.AdministratorName AS "AdministratorName",
  c.QTY AS "QTY", c.Category AS "Category", c.Serial AS "Serial",
  CASE WHEN c.ReviewReminder THEN 'true' ELSE 'false' END AS "ReminderEnabled",
  c.ReminderDaysBefore AS "ReminderDays"
FROM tblContracts c LEFT OUTER JOIN tblAdministrators a ON c.AdministratorID = a.ID
ORDER BY lower(c.Name);
EOF

run_cli() { "$cli" list "$uri" --format csv >"$work/cli.csv"; }
run_psql() { server_psql bench --csv -c "$sql" >"$work/psql.csv"; }
run_cli
run_psql
start=$(date +%s%N)
run_cli
cli_ms=$(ms "$start")
start=$(date +%s%N)
run_psql
psql_ms=$(ms "$start")
[[ $(wc -l <"$work/cli.csv") -eq $(wc -l <"$work/psql.csv") ]] ||
    echo "warning: the two outputs differ in line count" >&2
ratio=$(awk -v a="$cli_ms" -v b="$psql_ms" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')

echo "Server register: $((($(wc -l <"$work/cli.csv") - 1))) contracts on PostgreSQL $(server_psql bench -At -c 'SHOW server_version')"
echo "  copy file -> server             : $copy_ms ms (goal < 30000)  [$(tail -1 "$work/copy.out")]"
echo "  pactora-cli list --format csv   : $cli_ms ms"
echo "  psql --csv, same join           : $psql_ms ms"
echo "  ratio                           : $ratio (goal <= 1.5)"
status=0
[[ $copy_ms -lt 30000 ]] || { echo "  MISSED: copy"; status=1; }
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.5) }' || { echo "  MISSED: list ratio"; status=1; }

if [[ -x $bin/bench_grid ]]; then
    echo "Contract grid on the server register:"
    (
        export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen
        mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
        "$bin/bench_grid" "$uri" ${PACTORA_GRID_SHOTS:-}
    ) | tee "$work/grid.out" | sed 's/^/  /'
    first=$(awk '/^first painted grid/ { print $4 }' "$work/grid.out")
    refresh=$(awk '/^Refresh  / { print $2 }' "$work/grid.out")
    [[ -n $first && $first -lt 1500 ]] || { echo "  MISSED: first paint"; status=1; }
    [[ -n $refresh && $refresh -lt 1000 ]] || { echo "  MISSED: Refresh"; status=1; }
else
    echo "no $bin/bench_grid: build the bench_grid target for the grid figures"
fi
exit $status
