#!/usr/bin/python3
"""Prints as JSON every message the test SMTP server stored in FOLDER whose
envelope names a recipient containing TAG: the envelope, the header names
as received, the decoded headers, both parts and the parser's defects."""
import email
import email.policy
import glob
import json
import os
import sys



def longest_encoded_line(msg):
    """The longest line of the parts' bodies as sent (before decoding)."""
    return max(len(line) for part in msg.walk() if not part.is_multipart()
               for line in part.get_payload(decode=False).splitlines())


folder, tag = sys.argv[1], sys.argv[2]
out = []
for path in sorted(glob.glob(os.path.join(folder, "*.eml"))):
    with open(path[:-4] + ".json") as f:
        envelope = json.load(f)
    if not any(tag in r for r in envelope["to"]):
        continue
    with open(path, "rb") as f:
        msg = email.message_from_binary_file(f, policy=email.policy.default)
    plain = msg.get_body(("plain",))
    html = msg.get_body(("html",))
    out.append({
        "envelope": envelope,
        "names": [k for k, _ in msg.raw_items()],
        "headers": {k: str(v) for k, v in msg.items()},
        "text": plain.get_content() if plain else None,
        "html": html.get_content() if html else None,
        "defects": [str(d) for d in msg.defects] + [str(d) for p in msg.walk() for d in p.defects],
        "longest": longest_encoded_line(msg),
    })
json.dump(out, sys.stdout)
