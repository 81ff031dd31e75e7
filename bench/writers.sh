# Sourced by the reliability scripts whose users save into one register at
# once: the writers (pactora-writer) started and tallied, and the verdict on
# what the register holds afterwards.
#
#   writers_run REGISTER   runs $writers writers for $seconds s with think time
#                          up to 2*$pause ms, their output in $work; sets
#                          reported, errors, error_lines, failed_writers,
#                          idle_writers (writers that saved nothing)
#   writers_verdict        sets status from reported, errors, error_lines,
#                          failed_writers and the register's stored, distinct
#                          and mismatched counts, printing each failure

writers_run() {
    local register=$1 p pid saves errs opens longest
    local pids=()
    for p in $(seq 1 "$writers"); do
        "$bin/pactora-writer" "$register" --id "$p" --seconds "$seconds" --pause-ms "$pause" \
            >"$work/writer$p.out" 2>"$work/writer$p.err" &
        pids+=($!)
    done
    failed_writers=0
    for pid in "${pids[@]}"; do
        wait "$pid" || failed_writers=$((failed_writers + 1))
    done

    reported=0
    errors=0
    idle_writers=0
    for p in $(seq 1 "$writers"); do
        read -r _ saves _ errs _ opens _ longest <"$work/writer$p.out" || { saves=0; errs=1; opens=0; longest=0; }
        printf '  writer %d: %6d saves, %d errors, %3d opens, longest save %s ms\n' "$p" "$saves" "$errs" "$opens" "$longest"
        [[ $saves -gt 0 ]] || idle_writers=$((idle_writers + 1))
        reported=$((reported + saves))
        errors=$((errors + errs))
    done
    error_lines=$(cat "$work"/writer*.err | wc -l)
    if [[ $error_lines -gt 0 ]]; then
        echo "  error texts (distinct):"
        cat "$work"/writer*.err | sort | uniq -c | sort -rn | head -10 | sed 's/^/    /'
    fi
}

writers_verdict() {
    status=0
    # A run without saves proves nothing about saves that overlap.
    [[ $reported -gt 0 ]] || { echo "FAIL: no save happened"; status=1; }
    [[ $idle_writers -eq 0 ]] || { echo "FAIL: $idle_writers writer(s) saved nothing"; status=1; }
    [[ $stored -eq $reported ]] || { echo "FAIL: $((reported - stored)) saves lost (or rows not reported)"; status=1; }
    [[ $distinct -eq $stored ]] || { echo "FAIL: duplicate contract names"; status=1; }
    [[ $errors -eq 0 && $error_lines -eq 0 && $failed_writers -eq 0 ]] || { echo "FAIL: writers reported errors"; status=1; }
    [[ $mismatched -eq 0 ]] || { echo "FAIL: updates landed on the wrong contract"; status=1; }
}
