#!/usr/bin/env bash
# pactora-cli list against sqlite3 on the same demo register, side by side:
#   pactora-cli list FILE --format csv
#   sqlite3 -csv -header FILE "<the same join, the status computed in SQL>"
# Runs alternate between the two so that a busy machine slows both alike.
# Prints the medians, their ratio and the peak memory of pactora-cli.
# Goals: ratio at most 1.5, peak memory under 150 MB.
#
# Usage: bench/list_vs_sqlite3.sh [--bin DIR] [--contracts N] [--runs N] [--keep FILE]
#   --bin DIR      folder holding pactora-cli (default: build/bin beside bench/)
#   --contracts N  size of the demo register (default 100000)
#   --runs N       timed runs of each command (default 9)
#   --keep FILE    use FILE as the register (made if missing, kept afterwards)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
bin="$here/../build/bin"
contracts=100000
runs=9
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) bin="$2"; shift 2 ;;
    --contracts) contracts="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

cli="$bin/pactora-cli"
[ -x "$cli" ] || { echo "no pactora-cli in $bin (build it, or give --bin)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "sqlite3 is not installed" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
register="${keep:-$work/bench.pctdb}"
if [ ! -f "$register" ]; then
  echo "Making a demo register of $contracts contracts..."
  start=$(date +%s%N)
  "$cli" demo "$register" --contracts "$contracts" --seed 42 >/dev/null
  echo "  demo: $(( ($(date +%s%N) - start) / 1000000 )) ms"
fi

# The columns pactora-cli prints by default, in its order, from the same join;
# the status by the list's rule against the local present, sorted by name
# ignoring (ASCII) case. julianday() gives the day numbers the program uses.
read -r -d '' sql <<'EOF' || true
SELECT CASE
    WHEN tblContracts.TerminationDate IS NULL THEN 'None'
    WHEN julianday(tblContracts.TerminationDate) <= julianday('now', 'localtime') THEN 'Expired'
    WHEN tblContracts.ReviewReminder = 1 AND tblContracts.ReminderDaysBefore IS NOT NULL
         AND julianday(tblContracts.TerminationDate)
             < julianday('now', 'localtime') + tblContracts.ReminderDaysBefore THEN 'Review'
    ELSE 'Current' END AS Status,
  tblContracts.Name AS ContractName, tblContracts.CommencementDate, tblContracts.TerminationDate,
  tblAdministrators.AdministratorName, tblContracts.QTY, tblContracts.Category,
  tblContracts.Serial, tblContracts.ReviewReminder AS ReminderEnabled,
  tblContracts.ReminderDaysBefore AS ReminderDays
FROM tblContracts LEFT OUTER JOIN tblAdministrators ON tblContracts.AdministratorID = tblAdministrators.ID
ORDER BY tblContracts.Name COLLATE NOCASE;
EOF

run_cli() { "$cli" list "$register" --format csv >"$work/cli.csv"; }
run_sqlite() { sqlite3 -csv -header "$register" "$sql" >"$work/sqlite.csv"; }

ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One untimed run of each fills the page cache.
run_cli
run_sqlite
[ "$(wc -l <"$work/cli.csv")" -eq "$(wc -l <"$work/sqlite.csv")" ] ||
  echo "warning: the two outputs differ in line count" >&2

: >"$work/cli.times"
: >"$work/sqlite.times"
for ((i = 1; i <= runs; i++)); do
  start=$(date +%s%N); run_cli; ms "$start" >>"$work/cli.times"
  start=$(date +%s%N); run_sqlite; ms "$start" >>"$work/sqlite.times"
done
cli_median=$(median <"$work/cli.times")
sqlite_median=$(median <"$work/sqlite.times")
ratio=$(awk -v a="$cli_median" -v b="$sqlite_median" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')

# Peak memory: the kernel's high-water mark of the resident set.
peak_kb=""
if [ -x /usr/bin/time ]; then
  peak_kb=$(/usr/bin/time -v "$cli" list "$register" --format csv 2>&1 >/dev/null |
    awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')
elif command -v python3 >/dev/null; then
  peak_kb=$(python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$cli" list "$register" --format csv)
fi

rows=$(( $(wc -l <"$work/cli.csv") - 1 ))
echo "Register: $register ($rows contracts), $runs runs each, alternating"
echo "  pactora-cli list --format csv : median ${cli_median} ms  (runs: $(tr '\n' ' ' <"$work/cli.times"))"
echo "  sqlite3 -csv, same join       : median ${sqlite_median} ms  (runs: $(tr '\n' ' ' <"$work/sqlite.times"))"
echo "  ratio                         : ${ratio} (goal <= 1.5)"
if [ -n "$peak_kb" ]; then
  echo "  pactora-cli peak memory       : $(( peak_kb / 1024 )) MB (goal < 150 MB)"
else
  echo "  pactora-cli peak memory       : not measured (neither /usr/bin/time nor python3)"
fi

status=0
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.5) }' || { echo "  MISSED: time ratio"; status=1; }
if [ -n "$peak_kb" ] && [ "$peak_kb" -ge $((150 * 1024)) ]; then
  echo "  MISSED: peak memory"
  status=1
fi
exit $status
