#!/usr/bin/env bash
# A whole reminder run: 100,000 contracts of which 2,000 are due for 50
# administrators, mailed to a loopback SMTP server (python3-aiosmtpd, as the
# tests start it). Prints the dry run's and the real run's wall time and peak
# memory, then the second run's (nothing due). Goals: the run under 5 s and
# 200 MB.
#
#   bench/remind.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
bin=$build/bin
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$bin/pactora-cli" ] || { echo "no $bin/pactora-cli: build it first" >&2; exit 2; }
work=$(mktemp -d)
state=$work/smtp.env
trap '"$here/../scripts/smtp_test_server.sh" stop "$state"; rm -rf "$work"' EXIT
"$here/../scripts/smtp_test_server.sh" start "$state"
# shellcheck disable=SC1090
source "$state"

reg=$work/Remind.pctdb
"$bin/pactora-cli" create "$reg" >/dev/null
sqlite3 "$reg" <<'SQL'
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 49)
INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorEmail)
SELECT i + 1, 'Administrator ' || i, 'admin' || i || '@example.com' FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999)
INSERT INTO tblContracts (ID, Name, Serial, TerminationDate, ReviewReminder, ReminderDaysBefore,
  AdministratorID, Active)
SELECT i + 1, 'Contract ' || i || ' with a name of ordinary length', 'SN-' || i,
  date('2026-12-01', '+' || CASE WHEN i % 50 = 0 THEN 1 + i % 29 ELSE 60 + i % 700 END || ' days')
    || ' 00:00:00',
  1, 30, (i / 50) % 50 + 1, 1 FROM n;
UPDATE tblReminderSettings SET Sender = 'pactora@example.com';
SQL

measure() {
  local label=$1
  shift
  /usr/bin/time -f "$label: %e s wall, %M KB peak" "$@" >"$work/out.txt" 2>"$work/err.txt" || true
  tail -1 "$work/err.txt"
}
url=smtp://127.0.0.1:$PACTORA_SMTP_PORT
measure "dry run" "$bin/pactora-cli" remind "$reg" --at 2026-12-01 --dry-run
measure "run" "$bin/pactora-cli" remind "$reg" --at 2026-12-01 --smtp "$url"
echo "mails accepted: $(grep -c accepted "$work/out.txt" || true)," \
  "stored: $(find "$PACTORA_SMTP_DIR/mail" -name '*.eml' | wc -l)," \
  "logged: $(sqlite3 "$reg" 'SELECT count(*) FROM tblReminderLog')"
measure "second run" "$bin/pactora-cli" remind "$reg" --at 2026-12-01 --smtp "$url"
