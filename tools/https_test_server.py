#!/usr/bin/python3
"""A scriptable HTTPS server for the network tests.

Started by a test (tests/support/net/TestHttpsServer.cpp) with Debian's
/usr/bin/python3. On start it makes a throw-away certificate authority and
server certificates with the openssl command in a temporary directory, listens
on 127.0.0.1 and prints one JSON line:

  {"ca": "<trusted CA file>", "ports": {"main": p, "wronghost": p, ...}}

Listeners:
  main       TLS, certificate for "localhost" signed by the test CA
  wronghost  TLS, certificate for "wrong.example" signed by the test CA
  unknownca  TLS, certificate for "localhost" signed by an unknown CA
  plain      plain TCP: answers anything with a plain-text HTTP error
  silent     accepts connections and never sends a byte

It then reads commands, one JSON object a line, on standard input and answers
each with one JSON line on standard output:

  {"cmd": "route", "path": "/x", ...}  how to answer requests for a path
  {"cmd": "log", "min": n, "timeout": s}  the connections ended so far, after
                                       waiting up to s seconds for n of them
  {"cmd": "clear"}                     forget the log and the routes, once
                                       the open connections have ended
  {"cmd": "quit"}                      stop

A route (every field optional): "status" (200), "reason", "headers" (a list
of [name, value]), "body" (text) or "body_b64", "framing" ("length",
"chunked", "close" or "none"), "chunk" (chunk size, default 7), "delay"
(seconds before answering), "body_delay" (seconds between the head and the
body), "cut" (send only this many body bytes, then close), "stall" (never
answer), "trickle" (send the whole response one byte at a time, this many
seconds apart; with "trickle_body" only the body), "trailers": "endless" (chunked: after the last chunk, trailer
lines without end until the client leaves). Unknown paths get 404 "no route".
The path is matched without its query.

The server ends when standard input closes, so a test that dies leaves nothing
running, and it removes its temporary directory on the way out.
"""

import base64
import json
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time

lock = threading.Lock()
logged = threading.Condition(lock)
routes = {}
log = []
active = [0]  # connections accepted and not yet ended
out_lock = threading.Lock()


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def make_ca(d, name, common_name):
    key = os.path.join(d, name + ".key")
    pem = os.path.join(d, name + ".pem")
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", key, "-out", pem, "-days", "2", "-subj", "/CN=" + common_name,
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    return key, pem


def make_leaf(d, name, ca_key, ca_pem, dns, serial):
    key = os.path.join(d, name + ".key")
    pem = os.path.join(d, name + ".pem")
    openssl("req", "-x509", "-CA", ca_pem, "-CAkey", ca_key, "-set_serial", str(serial),
            "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", key, "-out", pem, "-days", "2", "-subj", "/CN=" + dns,
            "-addext", "subjectAltName=DNS:%s,IP:127.0.0.1" % dns,
            "-addext", "basicConstraints=critical,CA:FALSE",
            "-addext", "extendedKeyUsage=serverAuth")
    return pem, key


def tls_context(pem, key):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(pem, key)
    return ctx


def read_request(conn):
    """Reads one request: (raw bytes, method, target, headers, body)."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(65536)
        if not chunk:
            return None
        data += chunk
        if len(data) > 1 << 20:
            return None
    head, _, rest = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    parts = lines[0].split(" ")
    method, target = (parts[0], parts[1]) if len(parts) >= 2 else ("", "")
    headers = []
    length = 0
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers.append([name, value.strip()])
        if name.lower() == "content-length":
            length = int(value.strip() or "0")
    body = rest
    while len(body) < length:
        chunk = conn.recv(65536)
        if not chunk:
            break
        body += chunk
    raw = head + b"\r\n\r\n" + body
    return raw, method, target, headers, body


def wait_for_close(conn, limit=30.0):
    """Keeps the connection open, sending nothing, until the peer closes it."""
    conn.settimeout(limit)
    try:
        while conn.recv(65536):
            pass
    except (OSError, ssl.SSLError):
        pass


def respond(conn, route, record):
    if route.get("delay"):
        time.sleep(route["delay"])
    if route.get("stall"):
        record["responded"] = time.monotonic()
        wait_for_close(conn)
        return
    status = int(route.get("status", 200))
    reason = route.get("reason", "OK" if status < 400 else "Error")
    if "body_b64" in route:
        body = base64.b64decode(route["body_b64"])
    else:
        body = route.get("body", "").encode("utf-8")
    framing = route.get("framing", "length")
    head = "HTTP/1.1 %d %s\r\n" % (status, reason)
    for name, value in route.get("headers", []):
        head += "%s: %s\r\n" % (name, value)
    if framing == "length":
        head += "Content-Length: %d\r\n" % len(body)
    elif framing == "chunked":
        head += "Transfer-Encoding: chunked\r\n"
    head += "Connection: close\r\n\r\n"

    if framing == "chunked":
        size = int(route.get("chunk", 7))
        payload = b""
        for i in range(0, len(body), size):
            part = body[i:i + size]
            payload += b"%x\r\n" % len(part) + part + b"\r\n"
        payload += b"0\r\n\r\n"
        if route.get("trailers") == "endless":
            payload = payload[:-2]  # the blank line that ends the trailers never comes
    elif framing == "none":
        payload = b""
    else:
        payload = body
    if "cut" in route:
        payload = payload[:int(route["cut"])]

    record["responded"] = time.monotonic()
    if route.get("trickle"):
        if route.get("trickle_body"):
            conn.sendall(head.encode("latin-1"))
            head = ""
        for byte in head.encode("latin-1") + payload:
            conn.sendall(bytes([byte]))
            time.sleep(float(route["trickle"]))
        return
    conn.sendall(head.encode("latin-1"))
    if route.get("body_delay"):
        time.sleep(route["body_delay"])
    conn.sendall(payload)
    if route.get("trailers") == "endless":
        n = 0
        while True:  # ends when the client closes (the send fails)
            conn.sendall(b"".join(b"X-Trailer-%d: more\r\n" % (n + i) for i in range(256)))
            n += 256


def handle(conn, name, ctx):
    record = {"listener": name, "opened": time.monotonic()}
    conn.settimeout(30)
    # Head and body go out in separate writes; do not let them wait for an ACK.
    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    try:
        if name == "silent":
            wait_for_close(conn)
            return
        if name == "plain":
            conn.recv(65536)
            conn.sendall(b"HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
            return
        try:
            conn = ctx.wrap_socket(conn, server_side=True)
        except (OSError, ssl.SSLError) as e:
            record["handshake_error"] = str(e)
            return
        request = read_request(conn)
        if request is None:
            return
        raw, method, target, headers, body = request
        record.update({"raw_b64": base64.b64encode(raw).decode("ascii"), "method": method, "target": target,
                       "headers": headers, "body_b64": base64.b64encode(body).decode("ascii")})
        path = target.split("?", 1)[0]
        with lock:
            route = routes.get(path, {"status": 404, "reason": "Not Found", "body": "no route"})
        respond(conn, route, record)
    except (OSError, ssl.SSLError) as e:
        record["error"] = str(e)
    finally:
        try:
            conn.close()
        except OSError:
            pass
        record["closed"] = time.monotonic()
        with lock:
            log.append(record)
            active[0] -= 1
            logged.notify_all()


def serve(sock, name, ctx):
    while True:
        try:
            conn, _ = sock.accept()
        except OSError:
            return
        with lock:
            active[0] += 1
        threading.Thread(target=handle, args=(conn, name, ctx), daemon=True).start()


def listen():
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", 0))
    s.listen(64)
    return s


def say(obj):
    with out_lock:
        sys.stdout.write(json.dumps(obj) + "\n")
        sys.stdout.flush()


def main():
    d = tempfile.mkdtemp(prefix="orb-https-")
    try:
        ca_key, ca_pem = make_ca(d, "ca", "Orb Test CA")
        rogue_key, rogue_pem = make_ca(d, "unknown-ca", "Unknown CA")
        good = tls_context(*make_leaf(d, "localhost", ca_key, ca_pem, "localhost", 1001))
        wrong = tls_context(*make_leaf(d, "wrong", ca_key, ca_pem, "wrong.example", 1002))
        rogue = tls_context(*make_leaf(d, "rogue", rogue_key, rogue_pem, "localhost", 1003))

        ports = {}
        for name, ctx in (("main", good), ("wronghost", wrong), ("unknownca", rogue), ("plain", None),
                          ("silent", None)):
            s = listen()
            ports[name] = s.getsockname()[1]
            threading.Thread(target=serve, args=(s, name, ctx), daemon=True).start()
        say({"ca": ca_pem, "ports": ports})

        for line in sys.stdin:
            line = line.strip()
            if not line:
                continue
            try:
                cmd = json.loads(line)
            except ValueError as e:
                say({"error": str(e)})
                continue
            what = cmd.get("cmd")
            if what == "route":
                with lock:
                    routes[cmd["path"]] = cmd
                say({"ok": True})
            elif what == "log":
                # Waits (up to "timeout" seconds) until "min" connections have ended.
                deadline = time.monotonic() + float(cmd.get("timeout", 0))
                with lock:
                    while len(log) < int(cmd.get("min", 0)) and time.monotonic() < deadline:
                        logged.wait(deadline - time.monotonic())
                    say({"requests": list(log)})
            elif what == "clear":
                # Lets connections of earlier requests end first (up to 5 s), so
                # that none of them shows up in the next log.
                deadline = time.monotonic() + 5
                with lock:
                    while active[0] > 0 and time.monotonic() < deadline:
                        logged.wait(deadline - time.monotonic())
                    log.clear()
                    routes.clear()
                say({"ok": True})
            elif what == "quit":
                say({"ok": True})
                break
            else:
                say({"error": "unknown command"})
    finally:
        shutil.rmtree(d, ignore_errors=True)


if __name__ == "__main__":
    main()
