#!/usr/bin/env python3
"""Bytes fetched by pelmora-dl for a stream that is cut at half and resumed.

A local server (127.0.0.1, plain HTTP) serves a Pelmora page and a stream of SIZE MiB
with an ETag. The first GET of the stream closes the connection after half the body;
every later GET answers Range and If-Range as servers do. pelmora-dl downloads the
page's stream; the script checks the file against the source and prints the stream
bytes the server sent, their ratio to the file's size, the GETs and the time.

    bench/resume_bytes.py [BUILD_DIR] [SIZE_MIB]

Goal: bytes fetched at most 1.02 x the file.
"""
import hashlib
import http.server
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
size = (int(sys.argv[2]) if len(sys.argv) > 2 else 256) << 20
dl = os.path.join(build, "bin", "pelmora-dl")
if not os.access(dl, os.X_OK):
    sys.exit(f"build {dl} first")

work = tempfile.mkdtemp(prefix="pelmora-resume-", dir="/var/tmp")
source = os.path.join(work, "stream.flv")
with open(source, "wb") as out:
    for _ in range(size >> 20):
        out.write(os.urandom(1 << 20))

etag = '"bench-1"'
lock = threading.Lock()
stats = {"sent": 0, "gets": [], "cut": False}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def answer(self, body):
        if self.path.startswith("/videos/"):
            page = PAGE.encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(page)))
            self.end_headers()
            if body:
                self.wfile.write(page)
            return
        first = 0
        asked = re.fullmatch(r"bytes=(\d+)-", self.headers.get("Range", ""))
        if asked and self.headers.get("If-Range", etag) == etag and int(asked.group(1)) < size:
            first = int(asked.group(1))
        self.send_response(206 if first else 200)
        self.send_header("Content-Type", "video/x-flv")
        self.send_header("ETag", etag)
        self.send_header("Content-Length", str(size - first))
        if first:
            self.send_header("Content-Range", f"bytes {first}-{size - 1}/{size}")
        self.end_headers()
        if not body:
            return
        with lock:
            stats["gets"].append(self.headers.get("Range", "(whole)"))
            cut = not stats["cut"]
            stats["cut"] = True
        count = size // 2 - first if cut else size - first
        with open(source, "rb") as data:
            sent = self.connection.sendfile(data, first, count)
        with lock:
            stats["sent"] += sent
        if cut:
            # The connection ends half way, as a reset would end it.
            self.connection.shutdown(socket.SHUT_RDWR)
            self.close_connection = True


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
port = server.server_address[1]
PAGE = f"""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Resume bench, part 1 - Pelmora</title></head>
<body><div class="video-info">
<div class="views"><i class="pm-icon eye cobalt-dark"></i><span> 1 </span></div>
<div class="rb-new__info" data-tooltip="Added to favourites">1</div></div>
<script>var player = {{"videoModel":{{"id":1,"duration":60,"hd":true}},"sources":{{"480p":"http:\\/\\/cdn.pelmora.com:{port}\\/stream.flv"}}}};</script>
</body></html>
"""
threading.Thread(target=server.serve_forever, daemon=True).start()

out_dir = os.path.join(work, "out")
os.mkdir(out_dir)
env = dict(os.environ)
env["PELMORA_RESOLVE"] = ",".join(
    f"{host}:{port}:127.0.0.1" for host in ("www.pelmora.com", "cdn.pelmora.com"))
env["XDG_STATE_HOME"] = os.path.join(work, "state")
started = time.monotonic()
run = subprocess.run([dl, "-q", "-o", out_dir, f"http://www.pelmora.com:{port}/videos/bench"],
                     env=env, capture_output=True, text=True)
seconds = time.monotonic() - started
server.shutdown()

try:
    if run.returncode != 0:
        sys.exit(f"pelmora-dl failed ({run.returncode}): {run.stderr.strip()}")
    saved = run.stdout.strip()
    with open(saved, "rb") as a, open(source, "rb") as b:
        same = hashlib.sha256(a.read()).digest() == hashlib.sha256(b.read()).digest()
    ratio = stats["sent"] / size
    print(f"stream {size >> 20} MiB, cut at half, resumed")
    print(f"  GETs of the stream: {len(stats['gets'])} ({', '.join(stats['gets'])})")
    print(f"  bytes fetched: {stats['sent']} = {ratio:.4f} x the file (goal <= 1.02)")
    print(f"  file identical to the source: {'yes' if same else 'NO'}")
    print(f"  time: {seconds:.2f} s (one retry wait of 1 s included)")
    if not same or ratio > 1.02:
        sys.exit(1)
finally:
    shutil.rmtree(work, ignore_errors=True)
