#!/usr/bin/env bash
# Builds the libFuzzer targets in <builddir> (configured with clang if new) and
# runs each one (or only those named) for <seconds> over a scratch copy of
# fuzz/corpus/<target>/.
# Inputs that crash, leak or hang are copied into fuzz/corpus/<target>/ so they
# stay as cases, and the script fails.
#
#   fuzz/run_fuzz.sh <builddir> <seconds> [target...]
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 <builddir> <seconds> [target...]" >&2
    exit 2
fi
build=$1
seconds=$2
shift 2

fuzz_dir=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$fuzz_dir")

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$source_dir" -B "$build" -G Ninja \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DPACTORA_FUZZ=ON -DPACTORA_BUILD_TESTS=OFF -DPACTORA_BUILD_BENCH=OFF
else
    if ! grep -q '^CMAKE_CXX_COMPILER_ID:.*Clang\|^CMAKE_CXX_COMPILER:.*clang' "$build/CMakeCache.txt"; then
        echo "$build is not a clang build; libFuzzer needs clang" >&2
        exit 2
    fi
    cmake "$build" -DPACTORA_FUZZ=ON >/dev/null
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for src in "$fuzz_dir"/fuzz_*.cpp; do
        targets+=("$(basename "$src" .cpp)")
    done
fi
cmake --build "$build" --target "${targets[@]}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Undefined behaviour counts as a crash, not as a log line.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=0
for target in "${targets[@]}"; do
    work=$scratch/$target
    mkdir -p "$work/corpus" "$work/artifacts"
    if [ -d "$fuzz_dir/corpus/$target" ]; then
        cp -R "$fuzz_dir/corpus/$target/." "$work/corpus/"
    fi

    echo "== $target: $seconds s"
    status=0
    "$build/bin/$target" "$work/corpus" \
        -max_total_time="$seconds" -timeout=10 -max_len=4096 \
        -artifact_prefix="$work/artifacts/" -print_final_stats=1 \
        >"$work/log" 2>&1 || status=$?

    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
    echo "   executions: ${runs:-?}, exit status: $status"

    kept=0
    for artifact in "$work/artifacts"/*; do
        [ -e "$artifact" ] || continue
        cp "$artifact" "$fuzz_dir/corpus/$target/"
        echo "   kept $(basename "$artifact") in fuzz/corpus/$target/"
        kept=1
    done
    if [ "$status" -ne 0 ] || [ "$kept" -ne 0 ]; then
        tail -n 40 "$work/log" >&2
        failed=1
    fi
done

exit "$failed"
