#!/usr/bin/env bash
# The party selector on a demo register of 100,000 contracts and 10,000
# parties, whole process, offscreen: the list opened, refilled, searched, and
# the delete question's link count.
#
#   bench/parties.sh [BUILD_DIR] [CONTRACTS] [PARTIES]
set -euo pipefail
build=${1:-build}
contracts=${2:-100000}
parties=${3:-10000}
bin=$build/bin
[ -x "$bin/bench_parties" ] || { echo "no $bin/bench_parties: build the 'bench_parties' target first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/pactora-cli" demo "$work/Parties.pctdb" --contracts "$contracts" --parties "$parties" >/dev/null
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
"$bin/bench_parties" "$work/Parties.pctdb"
