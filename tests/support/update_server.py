#!/usr/bin/env python3
"""A small update server for the tests, on 127.0.0.1 only.

update_server.py DIR [--tls CERT KEY] [--redirect-to URL]
Serves DIR/list.txt for /start/listupdates.php and DIR/<uid>.mvu for /start/getupdate.php?uid=<uid>.
The fault of each answer is read per request from DIR/list.mode, DIR/<uid>.mode or DIR/get.mode
(one word; none or "ok" is a good answer): 500, html, stall, stall-body, drop, longer, shorter,
loop, to-http. Every request path is appended to DIR/requests.log. Prints "PORT <n>" once
listening."""
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse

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

    def answer(self, mode, body, kind, extra):
        if mode == 'stall':
            time.sleep(30)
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
