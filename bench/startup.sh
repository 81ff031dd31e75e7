#!/usr/bin/env bash
# Whole-process start-up of the desktop program: from exec to the first painted
# main window, with a 10,000-contract demo register open (offscreen platform).
# Prints the median of N runs, once without the splash's fixed half-second
# hold (the work itself; goal < 400 ms) and once as a user sees it.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
bin=$build/bin
[ -x "$bin/pactora" ] || { echo "no $bin/pactora: build the 'pactora' target first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
register=$work/Bench.pctdb
usage=$("$bin/pactora-cli" 2>&1 || true)
if grep -q '^  demo ' <<<"$usage"; then
  "$bin/pactora-cli" demo "$register" --contracts 10000 >/dev/null
else
  echo "note: this pactora-cli has no demo command; measuring an empty register" >&2
  "$bin/pactora-cli" create "$register" >/dev/null
fi

# A user of our own, so no real preferences are read or written.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen PACTORA_EXIT_AFTER_PAINT=1
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

measure() { # prints one run's milliseconds
  local start end
  start=$(date +%s%N)
  "$bin/pactora" "$register" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

median() {
  sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : int((a[NR / 2] + a[NR / 2 + 1]) / 2)}'
}

contracts=$(sqlite3 "$register" 'SELECT COUNT(*) FROM tblContracts' 2>/dev/null || echo '?')
PACTORA_NO_SPLASH_HOLD=1 measure >/dev/null # warm the file cache
work_ms=$(for _ in $(seq "$runs"); do PACTORA_NO_SPLASH_HOLD=1 measure; done | median)
user_ms=$(for _ in $(seq "$runs"); do measure; done | median)

echo "start-up to first painted window, $contracts contracts, median of $runs runs:"
echo "  without the splash hold: ${work_ms} ms (goal < 400 ms)"
echo "  with the 0.5 s splash:   ${user_ms} ms"
