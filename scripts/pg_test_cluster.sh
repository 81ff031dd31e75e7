#!/usr/bin/env bash
# A private PostgreSQL cluster for the tests and benchmarks: its own data and
# socket folder under /tmp, a free port on 127.0.0.1, stopped and removed at
# the end. initdb refuses to run as root, so as root the cluster runs as the
# "postgres" account (or "nobody" where that is missing).
#
#   pg_test_cluster.sh start STATE_FILE   start one; STATE_FILE gets its address
#   pg_test_cluster.sh stop STATE_FILE    stop it and remove its folder
#
# The state file holds shell assignments:
#   PACTORA_PG_DIR       the cluster's folder (data/, the socket, the log)
#   PACTORA_PG_HOST      the socket folder, for local connections (trust)
#   PACTORA_PG_PORT      the port, on the socket and on 127.0.0.1
#   PACTORA_PG_USER      the superuser, local connections need no password
#   PACTORA_PG_PASSWORD_USER / PACTORA_PG_PASSWORD
#                        a role that must give its password over 127.0.0.1
set -euo pipefail

command_name=${1:-}
state=${2:-}
[ -n "$command_name" ] && [ -n "$state" ] || { echo "usage: $0 start|stop STATE_FILE" >&2; exit 2; }

find_bin() {
  local name=$1
  for d in /usr/lib/postgresql/*/bin; do
    [ -x "$d/$name" ] && { echo "$d/$name"; return 0; }
  done
  command -v "$name" || { echo "$0: $name not found (Debian package postgresql)" >&2; exit 1; }
}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$owner" -- "$@"
  else
    "$@"
  fi
}

stop_cluster() {
  [ -f "$state" ] || return 0
  # shellcheck disable=SC1090
  source "$state"
  rm -f "$state"
  [ -n "${PACTORA_PG_DIR:-}" ] && [ -d "$PACTORA_PG_DIR" ] || return 0
  owner=$(stat -c %U "$PACTORA_PG_DIR")
  if [ -f "$PACTORA_PG_DIR/data/postmaster.pid" ]; then
    as_owner "$(find_bin pg_ctl)" -D "$PACTORA_PG_DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$PACTORA_PG_DIR"
}

free_port() {
  /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

case "$command_name" in
stop)
  stop_cluster
  ;;
start)
  # A cluster left by an interrupted run is of no use.
  stop_cluster
  owner=$(id -un)
  if [ "$(id -u)" -eq 0 ]; then
    owner=postgres
    id -u postgres >/dev/null 2>&1 || owner=nobody
  fi
  dir=$(mktemp -d /tmp/pactora-pg.XXXXXX)
  chmod 755 "$dir"
  [ "$(id -u)" -eq 0 ] && chown "$owner" "$dir"
  port=$(free_port)
  password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
  pwfile="$dir/superuser.pw"
  as_owner sh -c "umask 077; head -c 18 /dev/urandom | base64 > '$pwfile'"
  as_owner "$(find_bin initdb)" -D "$dir/data" -U pactora --pwfile="$pwfile" -E UTF8 --locale=C.UTF-8 \
    --auth-local=trust --auth-host=scram-sha-256 >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  as_owner sh -c "cat > '$dir/data/pg_hba.conf'" <<EOF
local all all trust
host all all 127.0.0.1/32 scram-sha-256
EOF
  # Durability is not what these tests measure; fsync off keeps them quick on a busy machine.
  # Another tree's cluster may take the free port first: then try another one.
  for attempt in 1 2 3 4 5; do
    if as_owner "$(find_bin pg_ctl)" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$dir -c fsync=off \
-c synchronous_commit=off -c full_page_writes=off -c max_connections=60 -c shared_buffers=32MB" \
      start >/dev/null; then
      break
    fi
    [ "$attempt" -lt 5 ] || { cat "$dir/server.log" >&2; exit 1; }
    port=$(free_port)
  done
  "$(find_bin psql)" -q -h "$dir" -p "$port" -U pactora -d postgres -v ON_ERROR_STOP=1 \
    -c "CREATE ROLE pactora_pw LOGIN CREATEDB PASSWORD '$password'" >/dev/null
  mkdir -p "$(dirname "$state")"
  cat >"$state" <<EOF
PACTORA_PG_DIR=$dir
PACTORA_PG_HOST=$dir
PACTORA_PG_PORT=$port
PACTORA_PG_USER=pactora
PACTORA_PG_PASSWORD_USER=pactora_pw
PACTORA_PG_PASSWORD=$password
EOF
  echo "PostgreSQL test cluster on port $port, socket in $dir"
  ;;
*)
  echo "usage: $0 start|stop STATE_FILE" >&2
  exit 2
  ;;
esac
