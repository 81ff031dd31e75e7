#!/usr/bin/env bash
# The user picker's list on 5,000 people of a private slapd (scripts/ldap_test_server.sh).
#
#   bench/directory.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
here=$(cd "$(dirname "$0")" && pwd)
bin=$build/bin
[ -x "$bin/bench_directory" ] || { echo "no $bin/bench_directory: build the 'bench_directory' target first" >&2; exit 2; }
work=$(mktemp -d)
trap '"$here/../scripts/ldap_test_server.sh" stop "$work/server.env"; rm -rf "$work"' EXIT
"$here/../scripts/ldap_test_server.sh" start "$work/server.env" >/dev/null
# shellcheck disable=SC1091
source "$work/server.env"
"$bin/bench_directory" "$PACTORA_LDAP_URI" "$runs"
