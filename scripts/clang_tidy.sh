#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over the program's sources with the
# compile commands of a configured build; fails on any finding.
#   scripts/clang_tidy.sh [BUILD_DIR] [FILE...]   default: build, every .cpp under src/
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
[ -f "$build/compile_commands.json" ] || { echo "$0: configure and build $build first" >&2; exit 2; }
runner=$(command -v run-clang-tidy || command -v run-clang-tidy-14) ||
  { echo "$0: run-clang-tidy not found (Debian package clang-tidy)" >&2; exit 2; }
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files 'src/*.cpp')
fi
[ ${#files[@]} -gt 0 ] || exit 0
# run-clang-tidy takes regular expressions; anchor each file's absolute path.
patterns=()
for f in "${files[@]}"; do patterns+=("^$(realpath "$f" | sed 's/[.[\*^$+?(){}|]/\\&/g')\$"); done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
"$runner" -p "$build" -j "$(nproc)" -quiet "${patterns[@]}" >"$log" 2>&1 || status=$?
# Only the findings and their context; the runner's progress lines are noise.
grep -v '^clang-tidy-\?[0-9]* \|^Running \|warnings\? generated\|^Suppressed \|^Use -header-filter' "$log" || true
if [ "$status" -ne 0 ]; then echo "clang-tidy: findings above" >&2; exit 1; fi
echo "clang-tidy: clean (${#files[@]} files)"
