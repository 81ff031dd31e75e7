# Reads an iCalendar file with python3-icalendar, a reader apart from the one
# that wrote it, and prints its events as JSON: one object per VEVENT with
# the values as that reader decodes them.
import json
import sys

import icalendar

with open(sys.argv[1], 'rb') as f:
    calendar = icalendar.Calendar.from_ical(f.read())
events = []
for e in calendar.walk('VEVENT'):
    events.append({
        'uid': str(e.get('UID')),
        'summary': str(e.get('SUMMARY', '')),
        'description': str(e.get('DESCRIPTION', '')),
        'dtstart': e.decoded('DTSTART').isoformat(),
        'sequence': int(e.get('SEQUENCE', 0)),
        'status': str(e.get('STATUS', '')),
        'lastModified': 'LAST-MODIFIED' in e,
        'alarms': [str(a.get('TRIGGER').to_ical(), 'ascii') for a in e.walk('VALARM')],
    })
print(json.dumps({'register': str(calendar.get('X-PACTORA-REGISTER', '')), 'events': events}))
