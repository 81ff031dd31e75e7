#!/usr/bin/env bash
# The contract grid on a 100,000-contract demo register, whole process,
# offscreen: first painted grid, Refresh, search, grouping, peak memory.
#
#   bench/grid.sh [BUILD_DIR] [CONTRACTS] [SCREENSHOT_FOLDER]
set -euo pipefail
build=${1:-build}
contracts=${2:-100000}
shots=${3:-}
bin=$build/bin
[ -x "$bin/bench_grid" ] || { echo "no $bin/bench_grid: build the 'bench_grid' target first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/pactora-cli" demo "$work/Grid.pctdb" --contracts "$contracts" >/dev/null
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
"$bin/bench_grid" "$work/Grid.pctdb" $shots
