#!/usr/bin/python3
"""A loopback SMTP server for the tests: stores every message it accepts.

Two listeners: a plain one (loopback needs no TLS) and one that requires
STARTTLS and then AUTH with the given user and password. Each message goes
to DIR as N.eml (the data as received) and N.json (the envelope).
"""
import argparse
import asyncio
import itertools
import json
import os
import ssl
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

counter = itertools.count(1)
lock = threading.Lock()


class StoreHandler:
    def __init__(self, folder, refused):
        self.folder = folder
        self.refused = refused

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refused:
            return "550 5.1.1 No such mailbox here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        with lock:
            n = next(counter)
        base = os.path.join(self.folder, "%06d-%d" % (n, os.getpid()))
        with open(base + ".tmp", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(base + ".json", "w") as f:
            json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos,
                       "tls": session.ssl is not None,
                       "login": session.auth_data.login.decode()
                       if isinstance(session.auth_data, LoginPassword) else None}, f)
        os.rename(base + ".tmp", base + ".eml")
        return "250 Message accepted for delivery"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--dir", required=True)
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--tls-port", type=int, required=True)
    p.add_argument("--cert", required=True)
    p.add_argument("--key", required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--refuse", action="append", default=[])
    a = p.parse_args()

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == a.user
              and auth_data.password.decode() == a.password)
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)

    handler = StoreHandler(a.dir, {r.lower() for r in a.refuse})
    plain = Controller(handler, hostname="127.0.0.1", port=a.port)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(a.cert, a.key)
    secure = Controller(handler, hostname="127.0.0.1", port=a.tls_port, tls_context=context,
                        require_starttls=True, authenticator=authenticator, auth_required=True,
                        auth_require_tls=True)
    plain.start()
    secure.start()
    try:
        threading.Event().wait()
    finally:
        plain.stop()
        secure.stop()


if __name__ == "__main__":
    main()
