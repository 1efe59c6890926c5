"""An SMTP server from the distribution (aiosmtpd) on 127.0.0.1 and a port of its own (or the one
given after the file), for the mail
tests: it prints its port, then for every message it accepts appends one JSON line to the file named
on the command line, read back with Python's email package: the decoded subject, the display names
and addresses of To, the decoded body with its line ends as "\\n", the longest line of the message
as it came over the wire (in bytes, without its line end) and the body's transfer headers."""
import asyncio
import email
import email.policy
import json
import sys

from aiosmtpd.smtp import SMTP


class Reader:
    def __init__(self, out):
        self.out = out

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content
        message = email.message_from_bytes(raw, policy=email.policy.default)
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "subject": str(message["subject"]),
            "to": [[a.display_name, a.addr_spec] for a in message["to"].addresses],
            "body": message.get_content().replace("\r\n", "\n"),
            "content_type": message.get_content_type(),
            "charset": message.get_content_charset(),
            "encoding": str(message["content-transfer-encoding"]),
            "mime_version": str(message["mime-version"]),
            "longest_line": max(len(line) for line in raw.split(b"\r\n")),
            "defects": [type(d).__name__ for d in message.defects],
        }
        with open(self.out, "a", encoding="utf-8") as f:
            f.write(json.dumps(record) + "\n")
        return "250 OK"


async def main(out, port):
    loop = asyncio.get_running_loop()
    server = await loop.create_server(lambda: SMTP(Reader(out), hostname="second-reader"), "127.0.0.1", port)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


if __name__ == "__main__":
    asyncio.run(main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 0))
