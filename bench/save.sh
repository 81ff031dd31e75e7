#!/usr/bin/env bash
# A contract save with the conflict check and history rows against a save
# without them, on a 100,000-contract demo register: as a file, then copied
# to a PostgreSQL server (a private cluster for the run). See bench_save.cpp.
#
#   bench/save.sh [BUILD_DIR=build] [CONTRACTS=100000] [SAVES=300]
set -euo pipefail
build=${1:-build}
contracts=${2:-100000}
saves=${3:-300}
bin=$build/bin
[[ -x $bin/bench_save ]] || { echo "no $bin/bench_save: build the 'bench_save' target first" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/server_cluster.sh
source "$here/server_cluster.sh"

work=$(mktemp -d)
trap 'server_stop; rm -rf "$work"' EXIT
chmod 755 "$work"
"$bin/pactora-cli" demo "$work/bench.pctdb" --contracts "$contracts" --seed 42 >/dev/null
"$bin/bench_save" "$work/bench.pctdb" --saves "$saves"

server_start "$work"
server_createdb bench
uri=$(server_uri bench)
"$bin/pactora-cli" copy "$work/bench.pctdb" "$uri" >/dev/null
"$bin/bench_save" "$uri" --saves "$saves"
