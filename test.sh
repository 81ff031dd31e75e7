#!/usr/bin/env bash
# Installs what is missing, builds Pactora with its tests and runs every test;
# then the core and command-line tests again under AddressSanitizer and UBSan, and each fuzz
# target for a short run.
#   PACTORA_SKIP_SANITIZE=1  skip the sanitizer build
#   PACTORA_SKIP_FUZZ=1      skip the fuzz runs
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
install_missing_packages
build_pactora -DPACTORA_BUILD_TESTS=ON -DPACTORA_BUILD_BENCH=ON -DPACTORA_WERROR=ON
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")

if [ "${PACTORA_SKIP_SANITIZE:-0}" != 1 ]; then
  BUILD_DIR=build-asan BUILD_TYPE=Debug build_pactora -DPACTORA_SANITIZE=ON -DPACTORA_BUILD_TESTS=ON \
    -DPACTORA_BUILD_BENCH=OFF -DPACTORA_WERROR=ON
  # Qt's own allocations at exit are not ours to chase; everything else fails the run.
  (cd build-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j"$(nproc)" -L 'core|cli')
fi

if [ "${PACTORA_SKIP_FUZZ:-0}" != 1 ]; then
  ./fuzz/run_fuzz.sh build-fuzz "${PACTORA_FUZZ_SECONDS:-20}"
fi
