#!/usr/bin/env bash
# A private SMTP server for the tests (Debian's python3-aiosmtpd) on
# 127.0.0.1: a plain port, and a port that requires STARTTLS with a
# certificate made here and then AUTH. Every message it accepts is stored.
#
#   smtp_test_server.sh start STATE_FILE   start it; STATE_FILE gets its address
#   smtp_test_server.sh stop STATE_FILE    stop it and remove its folder
#
# The state file holds shell assignments:
#   PACTORA_SMTP_DIR       the server's folder; mail/ holds N.eml and N.json (envelope)
#   PACTORA_SMTP_PORT      the plain port
#   PACTORA_SMTP_TLS_PORT  the STARTTLS + AUTH port
#   PACTORA_SMTP_CA        the certificate to trust for it
#   PACTORA_SMTP_USER / PACTORA_SMTP_PASSWORD   its login
#   PACTORA_SMTP_REFUSED   an address whose RCPT the server refuses
#   PACTORA_SMTP_PID       the server's process
set -euo pipefail

command_name=${1:-}
state=${2:-}
[ -n "$command_name" ] && [ -n "$state" ] || { echo "usage: $0 start|stop STATE_FILE" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)

free_port() {
  /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

stop_server() {
  [ -f "$state" ] || return 0
  # shellcheck disable=SC1090
  source "$state"
  rm -f "$state"
  if [ -n "${PACTORA_SMTP_PID:-}" ] && kill -0 "$PACTORA_SMTP_PID" 2>/dev/null; then
    kill "$PACTORA_SMTP_PID" 2>/dev/null || true
  fi
  [ -n "${PACTORA_SMTP_DIR:-}" ] && rm -rf "$PACTORA_SMTP_DIR"
}

wait_port() {
  for _ in $(seq 1 100); do
    /usr/bin/python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $1), 0.2)" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "$0: the SMTP server did not listen on port $1" >&2
  return 1
}

case "$command_name" in
stop)
  stop_server
  ;;
start)
  stop_server
  mkdir -p "$(dirname "$state")"
  dir=$(mktemp -d /tmp/pactora-smtp.XXXXXX)
  mkdir "$dir/mail"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=localhost" \
    -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
    -keyout "$dir/key.pem" -out "$dir/cert.pem" >/dev/null 2>&1
  port=$(free_port)
  tls_port=$(free_port)
  while [ "$tls_port" = "$port" ]; do tls_port=$(free_port); done
  password=$(/usr/bin/python3 -c 'import secrets; print(secrets.token_hex(12))')
  setsid /usr/bin/python3 "$here/smtp/test_smtp_server.py" --dir "$dir/mail" --port "$port" \
    --tls-port "$tls_port" --cert "$dir/cert.pem" --key "$dir/key.pem" --user reminders \
    --password "$password" --refuse refused@pactora.test >"$dir/server.log" 2>&1 </dev/null &
  pid=$!
  cat >"$state" <<STATE
PACTORA_SMTP_DIR=$dir
PACTORA_SMTP_PORT=$port
PACTORA_SMTP_TLS_PORT=$tls_port
PACTORA_SMTP_CA=$dir/cert.pem
PACTORA_SMTP_USER=reminders
PACTORA_SMTP_PASSWORD=$password
PACTORA_SMTP_REFUSED=refused@pactora.test
PACTORA_SMTP_PID=$pid
STATE
  wait_port "$port" && wait_port "$tls_port" || { cat "$dir/server.log" >&2; stop_server; exit 1; }
  ;;
*)
  echo "usage: $0 start|stop STATE_FILE" >&2
  exit 2
  ;;
esac
