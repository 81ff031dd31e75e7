#!/usr/bin/env bash
# Builds the Debian package from a clean tree: installs the build's packages
# when missing, configures and builds the programs alone (no tests) in
# ./build-package, and makes build-package/package/pactora_<version>_<arch>.deb.
#   scripts/package.sh [--check]   --check: also run scripts/check_package.sh on it
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
install_missing_packages
rm -rf build-package
BUILD_DIR=build-package BUILD_TYPE=RelWithDebInfo build_pactora \
  -DPACTORA_BUILD_TESTS=OFF -DPACTORA_BUILD_BENCH=OFF -DPACTORA_FUZZ=OFF -DPACTORA_SANITIZE=OFF
if [ "${1:-}" = --check ]; then
  scripts/check_package.sh build-package
else
  (cd build-package && cpack -G DEB)
fi
