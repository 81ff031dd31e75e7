#!/usr/bin/env bash
# Installs what is missing, builds Pactora and starts it on the user's register.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
install_missing_packages
build_pactora -DPACTORA_BUILD_TESTS=OFF -DPACTORA_BUILD_BENCH=OFF

data_dir=${XDG_DATA_HOME:-$HOME/.local/share}/Pactora
register="$data_dir/Contracts.pctdb"
mkdir -p "$data_dir"
if [ ! -f "$register" ]; then
  ./build/bin/pactora-cli create "$register"
fi
./build/bin/pactora-cli info "$register"
