#!/usr/bin/env bash
# Live updates on a 100,000-contract demo register, whole process, offscreen:
# a change by another process (pactora-cli contract set) until the grid shows
# it (goal < 2 s), the in-place update of one changed row (goal < 50 ms), and
# the CPU that idle watching takes (goal < 1% of a core).
#
#   bench/live.sh [BUILD_DIR=build] [CONTRACTS=100000] [file|server]
# "server" copies the register to a private PostgreSQL cluster for the run.
set -euo pipefail
build=${1:-build}
contracts=${2:-100000}
backend=${3:-file}
bin=$build/bin
[ -x "$bin/bench_live" ] || { echo "no $bin/bench_live: build the 'bench_live' target first" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
chmod 755 "$work"
if [ "$backend" = server ]; then
  # shellcheck source=bench/server_cluster.sh
  source "$here/server_cluster.sh"
  trap 'server_stop; rm -rf "$work"' EXIT
  server_start "$work"
else
  trap 'rm -rf "$work"' EXIT
fi
"$bin/pactora-cli" demo "$work/Live.pctdb" --contracts "$contracts" --seed 42 >/dev/null
register=$work/Live.pctdb
if [ "$backend" = server ]; then
  server_createdb live
  register=$(server_uri live)
  "$bin/pactora-cli" copy "$work/Live.pctdb" "$register" >/dev/null
fi
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
"$bin/bench_live" "$register"
