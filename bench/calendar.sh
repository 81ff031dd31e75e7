#!/usr/bin/env bash
# The calendar feed of 100,000 contracts (every one with a termination date,
# half with a review reminder, 200 parties linked, notes of 2,000 characters
# on every tenth, a history row each): pactora-cli calendar's wall time and
# peak memory, fresh and written again over its previous feed (the second
# reads that feed's start and the history for cancellations, 1,000 of them).
# Goals: under 3 s and 300 MB.
#
#   bench/calendar.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
bin=$build/bin
[ -x "$bin/pactora-cli" ] || { echo "no $bin/pactora-cli: build it first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

reg=$work/Calendar.pctdb
"$bin/pactora-cli" create "$reg" >/dev/null
sqlite3 "$reg" <<'SQL'
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 49)
INSERT INTO tblAdministrators (ID, AdministratorName) SELECT i + 1, 'Administrator ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199)
INSERT INTO tblPartys (ID, PartyName) SELECT i + 1, 'Party ' || i || ', Ltd.' FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 100999)
INSERT INTO tblContracts (ID, Name, Serial, Category, Notes, TerminationDate, ReviewReminder,
  ReminderDaysBefore, AdministratorID, Active)
SELECT i + 1, 'Contract ' || i || ' with a name; of ordinary, length', 'SN-' || i, 'Category ' || (i % 12),
  CASE WHEN i % 10 = 0 THEN printf('%.2000c', 'n') ELSE 'Short notes' END,
  date('2026-12-01', '+' || (i % 900) || ' days') || ' 00:00:00', i % 2, 30, i % 50 + 1, 1 FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999)
INSERT INTO tblPartyLinks (ContractID, PartyID, LinkPartyType) SELECT i + 1, i % 200 + 1, 1 + i % 2 FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 100999)
INSERT INTO tblHistory (ChangedAt, TableName, RecordID, Action, FieldName, NewValue)
SELECT '2026-01-01 00:00:00', 'tblContracts', i + 1, 'insert', 'Name', 'x' FROM n;
SQL

measure() {
  local label=$1
  shift
  /usr/bin/time -f "$label: %e s wall (%U s user, %S s system), %M KB peak" "$@" >"$work/out.txt" 2>"$work/err.txt" || true
  tail -1 "$work/err.txt"
  head -1 "$work/out.txt"
}
feed=$work/feed.ics
measure "fresh feed" "$bin/pactora-cli" calendar "$reg" --output "$feed"
# 1,000 contracts deleted since: the next feed cancels their events.
sqlite3 "$reg" "INSERT INTO tblHistory (ChangedAt, TableName, RecordID, Action, FieldName, OldValue)
  SELECT datetime('now', 'localtime'), 'tblContracts', ID, 'delete', 'Name', Name FROM tblContracts
  WHERE ID > 100000; DELETE FROM tblContracts WHERE ID > 100000;"
measure "written again" "$bin/pactora-cli" calendar "$reg" --output "$feed"
echo "feed: $(stat -c %s "$feed") bytes, $(grep -c '^BEGIN:VEVENT' "$feed") events"
