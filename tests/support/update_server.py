#!/usr/bin/env python3
"""A small update server for the tests, on 127.0.0.1 only.

update_server.py DIR [--tls CERT KEY] [--redirect-to URL]
Serves DIR/list.txt for /start/listupdates.php and DIR/<uid>.mvu for /start/getupdate.php?uid=<uid>.
The fault of each answer is read per request from DIR/list.mode, DIR/<uid>.mode or DIR/get.mode
(one word; none or "ok" is a good answer): 500, 404, html, stall, stall-head, stall-body, drop,
longer, shorter, loop, to-http, trickle (the whole body in 16-byte pieces every 20 ms), and
the endless ones: slow (declares 2 GB, sends 5 KB/s), chunked
(a chunked reply that never ends), huge (declares 2 GB and sends as fast as it is read). An
endless reply ends when the client hangs up, or after ENDLESS_SECONDS; then its path and the
bytes it sent are appended to DIR/sent.log. Every request path is appended to DIR/requests.log. Prints "PORT <n>" once listening."""
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse

ENDLESS_SECONDS = 20
TWO_GB = 2 * 1024 * 1024 * 1024

ROOT = sys.argv[1]
REDIRECT = None
TLS = None
args = sys.argv[2:]
while args:
    if args[0] == '--tls':
        TLS = (args[1], args[2])
        args = args[3:]
    elif args[0] == '--redirect-to':
        REDIRECT = args[1]
        args = args[2:]
    else:
        sys.exit('unknown argument ' + args[0])


def mode_of(name):
    try:
        with open(os.path.join(ROOT, name)) as f:
            return f.read().strip()
    except OSError:
        return ''


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *a):
        pass

    def do_GET(self):
        url = urllib.parse.urlparse(self.path)
        with open(os.path.join(ROOT, 'requests.log'), 'a') as log:
            log.write(self.path + '\n')
        query = urllib.parse.parse_qs(url.query)
        if url.path.endswith('listupdates.php'):
            mode = mode_of('list.mode')
            body = open(os.path.join(ROOT, 'list.txt'), 'rb').read()
            kind = 'text/plain; charset=windows-1251'
            extra = {}
        elif url.path.endswith('getupdate.php'):
            uid = query.get('uid', [''])[0]
            mode = mode_of(uid + '.mode') or mode_of('get.mode')
            path = os.path.join(ROOT, os.path.basename(uid) + '.mvu')
            body = open(path, 'rb').read() if os.path.isfile(path) else b''
            kind = 'application/octet-stream'
            extra = {'Content-Disposition': 'attachment; filename="u.mvu"'}
        else:
            mode, body, kind, extra = '500', b'', 'text/plain', {}
        self.answer(mode, body, kind, extra)

    def endless(self, piece, pause, chunked):
        """Sends `piece` again and again until the client hangs up or time runs out."""
        end = time.monotonic() + ENDLESS_SECONDS
        sent = 0
        try:
            while time.monotonic() < end:
                if chunked:
                    self.wfile.write(b'%x\r\n' % len(piece) + piece + b'\r\n')
                else:
                    self.wfile.write(piece)
                self.wfile.flush()
                sent += len(piece)
                if pause:
                    time.sleep(pause)
        except OSError:
            pass
        self.close_connection = True
        with open(os.path.join(ROOT, 'sent.log'), 'a') as log:
            log.write('%s %d\n' % (self.path, sent))

    def answer(self, mode, body, kind, extra):
        if mode == 'stall':
            time.sleep(30)
            return
        if mode in ('slow', 'chunked', 'huge'):
            self.send_response(200)
            self.send_header('Content-Type', kind)
            for k, v in extra.items():
                self.send_header(k, v)
            if mode == 'chunked':
                self.send_header('Transfer-Encoding', 'chunked')
            else:
                self.send_header('Content-Length', str(TWO_GB))
            self.end_headers()
            if mode == 'slow':
                self.endless(b'x' * 256, 0.05, False)
            elif mode == 'chunked':
                self.endless(b'MORE\r\n' * 100, 0.001, True)
            else:
                self.endless(b'x' * 65536, 0, False)
            return
        if mode in ('loop', 'to-http'):
            target = self.path if mode == 'loop' else REDIRECT + self.path
            self.send_response(302)
            self.send_header('Location', target)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        if mode == '500':
            body, kind, extra = b'server error', 'text/plain', {}
            self.send_response(500)
        elif mode == '404':
            body, kind, extra = b'<html><body>not found</body></html>', 'text/html', {}
            self.send_response(404)
        elif mode == 'html':
            body, kind, extra = b'<html><body>maintenance</body></html>', 'text/html', {}
            self.send_response(200)
        else:
            self.send_response(200)
        self.send_header('Content-Type', kind)
        for k, v in extra.items():
            self.send_header(k, v)
        length = len(body)
        if mode == 'longer':
            length += 100
        if mode == 'shorter':
            length -= 10
        self.send_header('Content-Length', str(length))
        if mode in ('longer', 'drop'):
            self.send_header('Connection', 'close')
        self.end_headers()
        if mode == 'drop':
            self.wfile.write(body[:len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        if mode == 'trickle':
            try:
                for at in range(0, len(body), 16):
                    self.wfile.write(body[at:at + 16])
                    self.wfile.flush()
                    time.sleep(0.02)
            except OSError:
                pass
            return
        if mode == 'stall-head':
            self.wfile.flush()
            time.sleep(30)
            return
        if mode == 'stall-body':
            self.wfile.write(body[:len(body) // 2])
            self.wfile.flush()
            time.sleep(30)
            return
        self.wfile.write(body[:max(length, 0)])
        if mode == 'longer':
            self.close_connection = True


server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
if TLS:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(TLS[0], TLS[1])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print('PORT %d' % server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
try:
    sys.stdin.read()  # ends with the test that started it
except KeyboardInterrupt:
    pass
