#!/usr/bin/env bash
# pactora-cli import of a 100,000-contract sheet, CSV and .xlsx, both written
# by our own export of a demo register: the dry run (reading, mapping and
# checking every row) and the import into an empty register file, with
# elapsed time and peak memory. Then, when bench_import is built, the
# import wizard (offscreen): the preview of the first 100 rows and the dry
# run, into an empty register and into the 100,000-contract one, and the
# import through the wizard into an empty register.
#   goals: preview < 1 s, dry run < 5 s, import < 15 s, peak memory < 500 MB
#
# Usage: bench/import.sh [--bin DIR] [--contracts N] [--runs N]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
bin="$here/../build/bin"
contracts=100000
runs=3
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) bin="$2"; shift 2 ;;
    --contracts) contracts="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done
cli="$bin/pactora-cli"
[ -x "$cli" ] || { echo "no pactora-cli in $bin" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is not installed" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$cli" demo "$work/source.pctdb" --contracts "$contracts" --seed 42 >/dev/null
columns=ContractName,CommencementDate,TerminationDate,AdministratorName,AdminEmail,QTY,Category,Serial,ReminderEnabled,ReminderDays

# Prints "seconds peak-MB" of one run of the command.
measure() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || true
  awk '{ printf "%.2f %d\n", $1, $2 / 1024 }' "$work/time"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

for format in csv xlsx; do
  sheet="$work/contracts.$format"
  "$cli" export "$work/source.pctdb" --format "$format" --output "$sheet" --columns "$columns" >/dev/null
  size=$(du -k "$sheet" | cut -f1)
  dry_times=() dry_mem=0 import_times=() import_mem=0
  for _ in $(seq "$runs"); do
    rm -f "$work/target.pctdb"
    "$cli" create "$work/target.pctdb" >/dev/null
    read -r t m < <(measure "$cli" import "$work/target.pctdb" "$sheet" --create-parties --dry-run)
    dry_times+=("$t"); [ "$m" -gt "$dry_mem" ] && dry_mem=$m
    read -r t m < <(measure "$cli" import "$work/target.pctdb" "$sheet" --create-parties)
    import_times+=("$t"); [ "$m" -gt "$import_mem" ] && import_mem=$m
  done
  stored=$("$cli" list "$work/target.pctdb" --format csv | tail -n +2 | wc -l)
  printf '%-4s %6d KB  dry run %6s s %4d MB   import %6s s %4d MB   %d contracts stored\n' \
    "$format" "$size" "$(printf '%s\n' "${dry_times[@]}" | median)" "$dry_mem" \
    "$(printf '%s\n' "${import_times[@]}" | median)" "$import_mem" "$stored"
done

if [ -x "$bin/bench_import" ]; then
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen
  mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
  for target in empty full; do
    rm -f "$work/wizard.pctdb"
    if [ "$target" = empty ]; then "$cli" create "$work/wizard.pctdb" >/dev/null; else cp "$work/source.pctdb" "$work/wizard.pctdb"; fi
    echo "import wizard, $target register:"
    "$bin/bench_import" "$work/wizard.pctdb" "$work/contracts.csv" "$work/contracts.xlsx" 2>/dev/null
  done
  for format in csv xlsx; do
    rm -f "$work/wizard.pctdb"
    "$cli" create "$work/wizard.pctdb" >/dev/null
    "$bin/bench_import" "$work/wizard.pctdb" "$work/contracts.$format" --import 2>/dev/null
  done
fi
