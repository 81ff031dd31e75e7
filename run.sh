#!/usr/bin/env bash
# Installs what is missing, builds Pactora and starts its window on the demo register.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
install_missing_packages
build_pactora -DPACTORA_BUILD_TESTS=OFF -DPACTORA_BUILD_BENCH=OFF

bin=${BUILD_DIR:-build}/bin
cli=$bin/pactora-cli
data_dir=${XDG_DATA_HOME:-$HOME/.local/share}/Pactora
register="$data_dir/Demo.pctdb"
mkdir -p "$data_dir"
if [ ! -f "$register" ]; then
  # A register with sample contracts to look around in.
  "$cli" demo "$register" --contracts 250 >/dev/null
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display to show the Pactora window on: run 'xvfb-run ./run.sh' for a virtual one, or use $cli (for example: $cli info \"$register\")." >&2
  exit 1
fi
exec "$bin/pactora" "$register"
