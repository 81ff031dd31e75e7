#!/usr/bin/env bash
# Installs what is missing, builds Pactora with its tests and runs every test,
# then gives each fuzz target a short run.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
install_missing_packages
build_pactora -DPACTORA_BUILD_TESTS=ON -DPACTORA_BUILD_BENCH=ON
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")

if [ "${PACTORA_SKIP_FUZZ:-0}" != 1 ]; then
  ./fuzz/run_fuzz.sh build-fuzz "${PACTORA_FUZZ_SECONDS:-20}"
fi
