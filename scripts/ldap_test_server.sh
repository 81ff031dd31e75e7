#!/usr/bin/env bash
# A private OpenLDAP server (slapd) for the directory tests and benchmarks: its
# own configuration, database and socket under /tmp, a free port on 127.0.0.1,
# stopped and removed at the end. The data is ldap/pactora-test.ldif (the
# domain pactora.test) plus the 5,000 people of bulk.test, generated here.
#
#   ldap_test_server.sh start STATE_FILE   start one; STATE_FILE gets its address
#   ldap_test_server.sh stop STATE_FILE    stop it and remove its folder
#
# The state file holds shell assignments:
#   PACTORA_LDAP_DIR            the server's folder (configuration, database, log)
#   PACTORA_LDAP_URI            ldap://127.0.0.1:PORT
#   PACTORA_LDAP_BASE           dc=pactora,dc=test
#   PACTORA_LDAP_BIND_DN / PACTORA_LDAP_BIND_PASSWORD
#                               an account for simple binds; anonymous reads work too
set -euo pipefail

command_name=${1:-}
state=${2:-}
[ -n "$command_name" ] && [ -n "$state" ] || { echo "usage: $0 start|stop STATE_FILE" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
bulk_people=5000

need() {
  command -v "$1" >/dev/null || [ -x "/usr/sbin/$1" ] ||
    { echo "$0: $1 not found (Debian packages slapd, ldap-utils)" >&2; exit 1; }
}
sbin() { if [ -x "/usr/sbin/$1" ]; then echo "/usr/sbin/$1"; else command -v "$1"; fi; }

stop_server() {
  [ -f "$state" ] || return 0
  # shellcheck disable=SC1090
  source "$state"
  rm -f "$state"
  [ -n "${PACTORA_LDAP_DIR:-}" ] && [ -d "$PACTORA_LDAP_DIR" ] || return 0
  if [ -f "$PACTORA_LDAP_DIR/slapd.pid" ]; then
    local pid
    pid=$(cat "$PACTORA_LDAP_DIR/slapd.pid")
    if kill "$pid" 2>/dev/null; then
      for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
    fi
  fi
  rm -rf "$PACTORA_LDAP_DIR"
}

free_port() {
  /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

bulk_ldif() {
  awk -v n="$bulk_people" 'BEGIN {
    for (i = 1; i <= n; i++) {
      printf "dn: uid=user%04d,ou=people,dc=bulk,dc=test\n", i
      print "objectClass: inetOrgPerson"
      print "objectClass: posixAccount"
      printf "uid: user%04d\ncn: User %04d\nsn: User\n", i, i
      printf "uidNumber: %d\ngidNumber: 30000\nhomeDirectory: /home/user%04d\n\n", 30000 + i, i
    }
  }'
}

case "$command_name" in
stop)
  stop_server
  ;;
start)
  need slapd; need slapadd; need slappasswd; need ldapsearch
  # A server left by an interrupted run is of no use.
  stop_server
  dir=$(mktemp -d /tmp/pactora-ldap.XXXXXX)
  mkdir "$dir/db"
  port=$(free_port)
  password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
  admin_password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
  cat >"$dir/slapd.conf" <<CONF
include /etc/ldap/schema/core.schema
include /etc/ldap/schema/cosine.schema
include /etc/ldap/schema/inetorgperson.schema
include /etc/ldap/schema/nis.schema
include $here/ldap/pactora-test.schema
pidfile $dir/slapd.pid
argsfile $dir/slapd.args
modulepath /usr/lib/ldap
moduleload back_mdb
sizelimit unlimited
timelimit 10
database mdb
suffix "dc=test"
rootdn "cn=admin,dc=test"
rootpw $("$(sbin slappasswd)" -s "$admin_password")
directory $dir/db
maxsize 268435456
index objectClass,uid,cn,uidNumber eq
access to attrs=userPassword by anonymous auth by * none
access to * by * read
CONF
  {
    cat "$here/ldap/pactora-test.ldif"
    echo
    printf 'dn: uid=binder,ou=service,dc=pactora,dc=test\nobjectClass: account\nobjectClass: simpleSecurityObject\nuid: binder\nuserPassword: %s\n\n' \
      "$("$(sbin slappasswd)" -s "$password")"
    bulk_ldif
  } >"$dir/data.ldif"
  "$(sbin slapadd)" -q -f "$dir/slapd.conf" -l "$dir/data.ldif" >"$dir/slapadd.log" 2>&1 ||
    { cat "$dir/slapadd.log" >&2; exit 1; }
  "$(sbin slapd)" -f "$dir/slapd.conf" -h "ldap://127.0.0.1:$port/" >"$dir/slapd.log" 2>&1 ||
    { cat "$dir/slapd.log" >&2; exit 1; }
  for _ in $(seq 100); do
    ldapsearch -x -LLL -H "ldap://127.0.0.1:$port" -b "" -s base -o nettimeout=2 >/dev/null 2>&1 && break
    sleep 0.1
  done
  ldapsearch -x -LLL -H "ldap://127.0.0.1:$port" -b "" -s base -o nettimeout=2 >/dev/null ||
    { echo "$0: slapd did not answer on port $port" >&2; exit 1; }
  mkdir -p "$(dirname "$state")"
  cat >"$state" <<STATE
PACTORA_LDAP_DIR=$dir
PACTORA_LDAP_URI=ldap://127.0.0.1:$port
PACTORA_LDAP_BASE=dc=pactora,dc=test
PACTORA_LDAP_BIND_DN=uid=binder,ou=service,dc=pactora,dc=test
PACTORA_LDAP_BIND_PASSWORD=$password
STATE
  echo "slapd test server on port $port, folder $dir"
  ;;
*)
  echo "usage: $0 start|stop STATE_FILE" >&2
  exit 2
  ;;
esac
