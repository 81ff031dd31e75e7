#!/usr/bin/env bash
# pactora-cli export on a demo register, every format, and the contract
# report; medians of alternating runs and peak memory.
#   CSV against `sqlite3 -csv` of the same join and order (goal: ratio <= 1.5)
#   text < 1 s, HTML < 1.5 s, xlsx < 4 s, XML < 1.5 s; peak memory < 300 MB each
#   report of a contract with 50 parties and 50 files: HTML < 100 ms, PDF < 500 ms
#
# Usage: bench/export.sh [--bin DIR] [--contracts N] [--runs N] [--keep FILE]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
bin="$here/../build/bin"
contracts=100000
runs=5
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
[ -x "$cli" ] || { echo "no pactora-cli in $bin" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "sqlite3 is not installed" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
register="${keep:-$work/bench.pctdb}"
[ -f "$register" ] || "$cli" demo "$register" --contracts "$contracts" --seed 42 >/dev/null

read -r -d '' sql <<'SQL' || true
SELECT CASE
    WHEN tblContracts.TerminationDate IS NULL THEN 'None'
    WHEN julianday(tblContracts.TerminationDate) <= julianday('now', 'localtime') THEN 'Expired'
    WHEN tblContracts.ReviewReminder = 1 AND tblContracts.ReminderDaysBefore IS NOT NULL
         AND julianday(tblContracts.TerminationDate)
             < julianday('now', 'localtime') + tblContracts.ReminderDaysBefore THEN 'Review'
    ELSE 'Current' END AS Status,
  tblContracts.Name, tblContracts.CommencementDate, tblContracts.TerminationDate,
  tblAdministrators.AdministratorName, tblContracts.QTY, tblContracts.Category,
  tblContracts.Serial, tblContracts.ReviewReminder, tblContracts.ReminderDaysBefore
FROM tblContracts LEFT OUTER JOIN tblAdministrators ON tblContracts.AdministratorID = tblAdministrators.ID
ORDER BY tblContracts.Name COLLATE NOCASE;
SQL

ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
peak_mb() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1 | awk '{ print int($1 / 1024) }'; }

formats=(csv text html xlsx xml)
for f in "${formats[@]}" sqlite; do : >"$work/$f.times"; done
for ((i = 0; i <= runs; i++)); do
  for f in "${formats[@]}"; do
    start=$(date +%s%N); "$cli" export "$register" --format "$f" --output "$work/out.$f" >/dev/null 2>&1
    [ "$i" -gt 0 ] && ms "$start" >>"$work/$f.times"
    if [ "$f" = csv ]; then
      start=$(date +%s%N); sqlite3 -csv -header "$register" "$sql" >"$work/sqlite.csv"
      [ "$i" -gt 0 ] && ms "$start" >>"$work/sqlite.times"
    fi
  done
done

echo "Register: $register ($(( $(wc -l <"$work/out.csv") - 1 )) contracts), $runs runs each, alternating"
sqlite_median=$(median <"$work/sqlite.times")
for f in "${formats[@]}"; do
  m=$(median <"$work/$f.times")
  peak=""
  [ -x /usr/bin/time ] && peak="$(peak_mb "$cli" export "$register" --format "$f" --output "$work/peak.$f") MB"
  printf '  export --format %-5s: median %6s ms  peak %s\n' "$f" "$m" "$peak"
done
printf '  sqlite3 -csv, same join  : median %6s ms\n' "$sqlite_median"
awk -v a="$(median <"$work/csv.times")" -v b="$sqlite_median" 'BEGIN { printf "  CSV ratio                : %.2f (goal <= 1.5)\n", (b > 0 ? a / b : 0) }'

# The report of a contract with 50 parties and 50 files.
id=$(sqlite3 "$register" "SELECT MAX(ID) FROM tblContracts")
sqlite3 "$register" "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)
  INSERT INTO tblPartyLinks (ContractID, PartyID, LinkPartyType) SELECT $id, (SELECT MIN(ID) FROM tblPartys) + i, 1 + i % 2 FROM n;
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)
  INSERT INTO tblLinkedFiles (ContractID, FilePath) SELECT $id, '/srv/contracts/file-' || i || '.pdf' FROM n;"
: >"$work/rh.times"
: >"$work/rp.times"
for ((i = 0; i <= runs; i++)); do
  start=$(date +%s%N); "$cli" report "$register" --contract "$id" --output "$work/r.html" >/dev/null
  [ "$i" -gt 0 ] && ms "$start" >>"$work/rh.times"
  start=$(date +%s%N); "$cli" report "$register" --contract "$id" --format pdf --output "$work/r.pdf" >/dev/null 2>&1
  [ "$i" -gt 0 ] && ms "$start" >>"$work/rp.times"
done
echo "  report, 50 parties + 50 files, whole process: HTML median $(median <"$work/rh.times") ms, PDF median $(median <"$work/rp.times") ms"
[ -n "$keep" ] && sqlite3 "$register" "DELETE FROM tblPartyLinks WHERE ContractID = $id; DELETE FROM tblLinkedFiles WHERE ContractID = $id;"
exit 0
