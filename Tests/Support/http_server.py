#!/usr/bin/env python3
"""Loopback web server for the download tests.

Serves the files of --docroot and a few fixed replies by path prefix; with
--proxy it forwards absolute-form requests as an HTTP proxy; with --tls it
speaks HTTPS with a self-signed certificate made at start. Every request's target
and user agent (tab between) are appended to --log before the reply. Prints "PORT <n>" once it listens.
"""
import argparse
import http.server
import os
import socketserver
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request

ARGS = None
LOG_LOCK = threading.Lock()


def log_request(line):
    with LOG_LOCK:
        with open(ARGS.log, "a", encoding="utf-8") as f:
            f.write(line + "\n")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body, content_type="application/octet-stream", extra=None):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for key, value in (extra or {}).items():
            self.send_header(key, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        log_request("%s\t%s" % (self.path, self.headers.get("User-Agent", "")))
        if ARGS.proxy:
            return self.forward()
        first = self.path.lstrip("/").split("/", 1)[0]
        if first == "empty":
            return self.reply(200, b"")
        if first == "brace":
            return self.reply(200, b'{"error":"no such library"}', "application/json")
        if first == "notfound":
            return self.reply(404, b"404 Not Found", "text/plain")
        if first == "four":
            return self.reply(200, b"4")
        if first == "forty":
            return self.reply(200, b"40")
        if first == "error":
            return self.reply(500, b"<html><body>Internal Server Error</body></html>", "text/html")
        if first == "redirect":
            return self.reply(302, b"moved", "text/plain", {"Location": "/files/Door.gsm"})
        if first == "drip":
            return self.drip()
        if first == "endless":
            return self.endless()
        if first == "paced":
            return self.paced()
        relative = urllib.parse.unquote(self.path.lstrip("/").split("?", 1)[0])
        path = os.path.normpath(os.path.join(ARGS.docroot, relative))
        if not path.startswith(os.path.abspath(ARGS.docroot)) or not os.path.isfile(path):
            return self.reply(404, b"<html>missing</html>", "text/html")
        with open(path, "rb") as f:
            return self.reply(200, f.read())

    def drip(self):
        self.send_response(200)
        self.send_header("Content-Length", "1000000")
        self.end_headers()
        try:
            while True:
                self.wfile.write(b"x")
                self.wfile.flush()
                time.sleep(0.5)
        except OSError:
            pass

    def paced(self):
        # A whole body, one byte every 0.2 s: well above any low-speed limit of
        # one byte a second, yet some 2 s long.
        body = b"\n" + b"p" * 10
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            for i in range(len(body)):
                self.wfile.write(body[i:i + 1])
                self.wfile.flush()
                time.sleep(0.2)
        except OSError:
            pass

    def endless(self):
        self.send_response(200)
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        chunk = b"y" * 65536
        try:
            while True:
                self.wfile.write(b"%x\r\n" % len(chunk) + chunk + b"\r\n")
        except OSError:
            pass

    def forward(self):
        if not self.path.startswith("http://"):
            return self.reply(400, b"not a proxy request", "text/plain")
        opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
        try:
            with opener.open(self.path, timeout=5) as upstream:
                return self.reply(upstream.status, upstream.read())
        except urllib.error.HTTPError as e:
            return self.reply(e.code, e.read())


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def self_signed_context(folder):
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--docroot", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--proxy", action="store_true")
    parser.add_argument("--tls", action="store_true")
    ARGS = parser.parse_args()
    ARGS.docroot = os.path.abspath(ARGS.docroot)
    server = Server(("127.0.0.1", 0), Handler)
    if ARGS.tls:
        with tempfile.TemporaryDirectory() as folder:
            context = self_signed_context(folder)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    # Ends with the test process: its end closes our standard input.
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()


if __name__ == "__main__":
    main()
