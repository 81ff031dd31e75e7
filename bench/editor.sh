#!/usr/bin/env bash
# The contract editor on a 100,000-contract demo register, whole process,
# offscreen: open a contract with 20 party links and 20 files, save it,
# Refresh the grid and focus it again (medians).
#
#   bench/editor.sh [BUILD_DIR] [CONTRACTS] [SCREENSHOT_FOLDER]
set -euo pipefail
build=${1:-build}
contracts=${2:-100000}
shots=${3:-}
bin=$build/bin
[ -x "$bin/bench_editor" ] || { echo "no $bin/bench_editor: build the 'bench_editor' target first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/pactora-cli" demo "$work/Editor.pctdb" --contracts "$contracts" >/dev/null
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
"$bin/bench_editor" "$work/Editor.pctdb" $shots
