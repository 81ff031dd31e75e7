#!/usr/bin/env bash
# Fails when a C++ source or header differs from the layout in .clang-format.
# Fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
install_missing_packages
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "Format check passed."
