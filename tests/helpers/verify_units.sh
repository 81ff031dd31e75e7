#!/usr/bin/env bash
# Checks the shipped systemd user units with systemd-analyze verify, as
# instances for a register, with pactora-cli at the built program's path.
set -euo pipefail
units=$1 cli=$2
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
for kind in service timer; do
  sed "s|^ExecStart=pactora-cli |ExecStart=$cli |" "$units/pactora-remind@.$kind" \
    >"$d/pactora-remind@tmp-contracts.pctdb.$kind"
done
out=$(XDG_RUNTIME_DIR=$d systemd-analyze --user verify "$d"/pactora-remind@tmp-contracts.pctdb.* 2>&1) || true
[ -z "$out" ] || { echo "$out" >&2; exit 1; }
