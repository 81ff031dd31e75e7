#!/usr/bin/env bash
# Shows a calendar feed of Pactora in a real calendar program and saves the
# screen: a register with contracts ending in the next weeks (names with , ; \ and
# characters beyond ASCII) and its feed from pactora-cli calendar, subscribed
# in Orage (Xfce's calendar, as a read-only foreign file) under Xvfb. The
# picture shows the month with the event days in bold and the events of the
# next 30 days listed below it.
#
#   scripts/calendar_screenshot.sh [BUILD_DIR] [OUT.png]
set -euo pipefail
build=${1:-build}
out=$(realpath -m "${2:-calendar-screenshot.png}")
bin=$(realpath "$build/bin")
for tool in "$bin/pactora-cli" "$bin/pct_screenshot"; do
  [ -x "$tool" ] || { echo "missing $tool (build pactora-cli and pct_screenshot)" >&2; exit 2; }
done
# Orage is only for this picture, not for building or testing: apt-get install orage.
for tool in orage xvfb-run dbus-run-session sqlite3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (apt-get install orage; scripts/setup.sh installs the rest)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

day() { date -d "+$1 days" +%Y-%m-%d; }
"$bin/pactora-cli" create "$work/Contracts.pctdb" >/dev/null
sqlite3 "$work/Contracts.pctdb" <<SQL
INSERT INTO tblAdministrators (ID, AdministratorName) VALUES (1, 'Søren Wójcik');
INSERT INTO tblContracts (ID, Name, QTY, TerminationDate, ReviewReminder, ReminderDaysBefore, AdministratorID)
VALUES (1, 'Office lease, Zürich; floor 3', 1, '$(day 9) 00:00:00', 1, 7, 1),
       (2, 'Support \\ maintenance – Ørsted', 1, '$(day 15) 00:00:00', 1, 14, 1),
       (3, 'Cleaning', 1, '$(day 4) 00:00:00', 0, 0, NULL);
SQL
"$bin/pactora-cli" calendar "$work/Contracts.pctdb" --output "$work/contracts.ics"

# Orage's own settings: the feed as a foreign file, 30 days of events listed.
export HOME=$work/home
mkdir -p "$HOME/.config/orage"
cat >"$HOME/.config/orage/oragerc" <<CONF
[PARAMETERS]
Main window size X=700
Main window size Y=600
Select Always Today=false
Show event days=30
Foreign file count=1
Foreign file 00 name=$work/contracts.ics
Foreign file 00 read-only=true
Foreign file 00 visible name=Pactora contracts
CONF
xvfb-run -a -s "-screen 0 900x650x24" dbus-run-session -- bash -c '
  orage >/dev/null 2>&1 &
  sleep 5
  QT_QPA_PLATFORM=xcb "$1" "$2"
  status=$?
  kill %1
  exit $status' screenshot "$bin/pct_screenshot" "$out"
echo "$out"
