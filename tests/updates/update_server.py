#!/usr/bin/env python3
"""A scripted loopback web server for the update checker's tests.

Listens on 127.0.0.1 on free ports: "tls" (HTTPS with --cert/--key), "other" (HTTPS with --other-cert/--other-key)
and "plain" (HTTP). Prints the ports as one JSON line on standard output, then serves until killed.

Each request appends "<listener> <request line>" to the --log file. The reply is looked up by path (without the
query) in the JSON object of the --script file, read on every request:
  {"/updates": {"status": 200, "body": "...", "headers": {"Location": "/b"}}, "/slow": {"silent": true}}
A "silent" entry never answers. A path not in the script gets 404.
"""
import argparse
import http.server
import json
import os
import ssl
import sys
import threading
import urllib.parse

LOG_LOCK = threading.Lock()
NEVER = threading.Event()


def make_handler(listener, options):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def do_GET(self):
            with LOG_LOCK:
                with open(options.log, "a", encoding="utf-8") as log:
                    log.write("%s %s\n" % (listener, self.requestline))
            try:
                with open(options.script, encoding="utf-8") as script_file:
                    script = json.load(script_file)
            except (OSError, ValueError):
                script = {}
            path = urllib.parse.urlsplit(self.path).path
            entry = script.get(path)
            if entry is None:
                entry = {"status": 404, "body": "not found"}
            if entry.get("silent"):
                NEVER.wait()
                return
            body = entry.get("body", "").encode("utf-8")
            self.send_response(entry.get("status", 200))
            for name, value in entry.get("headers", {}).items():
                self.send_header(name, value)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    return Handler


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # Refused handshakes and dropped connections are part of the tests.
        pass


def start(listener, options, context=None):
    server = Server(("127.0.0.1", 0), make_handler(listener, options))
    if context is not None:
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def tls_context(cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


def main():
    parser = argparse.ArgumentParser()
    for name in ("script", "log", "cert", "key", "other-cert", "other-key"):
        parser.add_argument("--" + name, required=True)
    options = parser.parse_args()
    ports = {
        "tls": start("tls", options, tls_context(options.cert, options.key)),
        "other": start("other", options, tls_context(options.other_cert, options.other_key)),
        "plain": start("plain", options),
    }
    sys.stdout.write(json.dumps(ports) + "\n")
    sys.stdout.flush()
    # Serve until the test ends this process, or until its standard input closes.
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()
