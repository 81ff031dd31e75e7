# Sourced by the server benchmarks and reliability scripts: a private
# PostgreSQL cluster (scripts/pg_test_cluster.sh) for the length of the run.
#
#   server_start WORK     starts it, its state in WORK/pg.env; stopped on exit
#   server_uri DB         the postgresql:// address of database DB
#   server_psql DB ...    psql on DB as the cluster's superuser (extra psql arguments follow)
#   server_createdb DB [TEMPLATE]
#
# The caller's EXIT trap must call server_stop.

server_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
server_state=""

server_start() {
    server_state=$1/pg.env
    "$server_here/../scripts/pg_test_cluster.sh" start "$server_state" >/dev/null
    # shellcheck disable=SC1090
    source "$server_state"
    for d in /usr/lib/postgresql/*/bin; do
        [[ -x $d/psql ]] && server_bin=$d
    done
}

server_stop() {
    [[ -n $server_state ]] && "$server_here/../scripts/pg_test_cluster.sh" stop "$server_state" >/dev/null 2>&1 || true
}

server_uri() {
    local host
    host=$(/usr/bin/python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1], safe=""))' "$PACTORA_PG_HOST")
    echo "postgresql:///$1?host=$host&port=$PACTORA_PG_PORT&user=$PACTORA_PG_USER"
}

server_psql() {
    local db=$1
    shift
    "$server_bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$PACTORA_PG_HOST" -p "$PACTORA_PG_PORT" -U "$PACTORA_PG_USER" -d "$db" "$@"
}

server_createdb() {
    if [[ -n ${2:-} ]]; then
        server_psql postgres -c "CREATE DATABASE $1 TEMPLATE $2"
    else
        server_psql postgres -c "CREATE DATABASE $1"
    fi
}
