#!/usr/bin/env bash
# Two writers on one contract, whole pactora-cli processes, on a register
# file and on a PostgreSQL server (a private cluster for the run). Each writer
# reads the contract's notes and revision (contract show --json), appends a
# token of its own and sets the notes with --if-revision: the set lands
# (exit 0) or is refused as a conflict (exit 1, nothing written). Afterwards
# every token whose set landed must be in the notes; a landed token missing
# is a change lost without a word. Prints the count per register: must be 0.
#
# A short run without --if-revision follows for each register, to show that
# the count sees losses when there is no check (it is not part of the verdict).
#
#   bench/two_writers.sh [BUILD_DIR=build] [SECONDS=60]
set -euo pipefail
build=${1:-build}
seconds=${2:-60}
control_seconds=10
cli=$build/bin/pactora-cli
[[ -x $cli ]] || { echo "no $cli: build pactora-cli first" >&2; exit 2; }
command -v jq >/dev/null || { echo "jq is needed" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/server_cluster.sh
source "$here/server_cluster.sh"

work=$(mktemp -d)
trap 'server_stop; rm -rf "$work"' EXIT
chmod 755 "$work"

# writer REGISTER ID NAME SECONDS CHECK: appends tokens NAME-1, NAME-2, ...;
# writes the landed tokens to $work/NAME.landed and counts in $work/NAME.counts.
writer() {
    local reg=$1 id=$2 me=$3 secs=$4 check=$5 n=0 landed=0 refused=0 failed=0 json rev notes
    local end=$((SECONDS + secs))
    : >"$work/$me.landed"
    while ((SECONDS < end)); do
        n=$((n + 1))
        if ! json=$("$cli" contract show "$reg" "$id" --json 2>>"$work/$me.err"); then
            failed=$((failed + 1))
            continue
        fi
        rev=$(jq -r .revision <<<"$json")
        notes=$(jq -r .notes <<<"$json")
        local args=(contract set "$reg" "$id" --notes "$notes $me-$n")
        [[ $check == yes ]] && args+=(--if-revision "$rev")
        if "$cli" "${args[@]}" >/dev/null 2>>"$work/$me.refused"; then
            echo "$me-$n" >>"$work/$me.landed"
            landed=$((landed + 1))
        else
            refused=$((refused + 1))
        fi
    done
    echo "$landed $refused $failed" >"$work/$me.counts"
}

# run REGISTER SECONDS CHECK: prints the tally, sets lost.
run() {
    local reg=$1 secs=$2 check=$3 id
    id=$("$cli" contract add "$reg" --name "Shared $RANDOM$RANDOM" --notes "start")
    rm -f "$work"/w?.*
    writer "$reg" "$id" w1 "$secs" "$check" &
    local p1=$!
    writer "$reg" "$id" w2 "$secs" "$check" &
    local p2=$!
    wait $p1 $p2
    local final
    final=$("$cli" contract show "$reg" "$id" --json | jq -r .notes)
    lost=0
    local token
    for token in $(cat "$work/w1.landed" "$work/w2.landed"); do
        [[ " $final " == *" $token "* ]] || lost=$((lost + 1))
    done
    local c1 c2
    read -r -a c1 <"$work/w1.counts"
    read -r -a c2 <"$work/w2.counts"
    printf '  %-22s landed %4d + %4d, refused as conflicts %4d + %4d, failed %d + %d, lost %d\n' \
        "$( [[ $check == yes ]] && echo "with --if-revision" || echo "without (control)")" \
        "${c1[0]}" "${c2[0]}" "${c1[1]}" "${c2[1]}" "${c1[2]}" "${c2[2]}" "$lost"
    if [[ $check == yes ]] && grep -hv "changed since revision" "$work"/w?.refused | grep -q .; then
        echo "  refusals that were not conflicts:"
        grep -hv "changed since revision" "$work"/w?.refused | sort | uniq -c | head -5 | sed 's/^/    /'
    fi
}

status=0
file=$work/Shared.pctdb
"$cli" create "$file" >/dev/null
echo "Register file, two writers for $seconds s:"
run "$file" "$seconds" yes
file_lost=$lost
run "$file" "$control_seconds" no

server_start "$work"
server_createdb shared
uri=$(server_uri shared)
"$cli" create "$uri" >/dev/null
echo "PostgreSQL server, two writers for $seconds s:"
run "$uri" "$seconds" yes
server_lost=$lost
run "$uri" "$control_seconds" no

echo "lost on the file: $file_lost"
echo "lost on the server: $server_lost"
[[ $file_lost -eq 0 && $server_lost -eq 0 ]] || status=1
exit $status
