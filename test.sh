#!/usr/bin/env bash
# Installs what is missing, builds Pactora with its tests and runs every test,
# makes the Debian package and checks it; then the core and command-line tests
# again under AddressSanitizer and UBSan, and each fuzz target for a short run.
#   PACTORA_SKIP_PACKAGE=1   skip making and checking the Debian package
#   PACTORA_SKIP_SANITIZE=1  skip the sanitizer build
#   PACTORA_SKIP_FUZZ=1      skip the fuzz runs
#   PACTORA_SKIP_TIDY=1      skip clang-tidy
#   PACTORA_TIDY_FILES=N     clang-tidy reads the N sources (default 24) that the recent
#                            commits added or changed; scripts/clang_tidy.sh reads them all
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
install_missing_packages
build_pactora -DPACTORA_BUILD_TESTS=ON -DPACTORA_BUILD_BENCH=ON -DPACTORA_WERROR=ON
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")

# The Debian package from this build (no second compile), checked and installed
# into a scratch folder: a few seconds.
if [ "${PACTORA_SKIP_PACKAGE:-0}" != 1 ]; then
  scripts/check_package.sh build
fi

if [ "${PACTORA_SKIP_TIDY:-0}" != 1 ]; then
  # The whole tree takes longer than a CI run may; the recently touched sources are where
  # new findings come from.
  mapfile -t tidy_files < <(git log -n 60 --no-renames --diff-filter=AM --name-only --format= -- 'src/*.cpp' 2>/dev/null |
    awk '!seen[$0]++' | while read -r f; do [ -f "$f" ] && echo "$f"; done |
    head -n "${PACTORA_TIDY_FILES:-24}")
  [ ${#tidy_files[@]} -eq 0 ] || scripts/clang_tidy.sh build "${tidy_files[@]}"
fi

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
