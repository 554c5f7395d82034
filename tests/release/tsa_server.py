#!/usr/bin/python3
# tsa_server.py DIR: a throwaway RFC 3161 time-stamping service on a free
# port of 127.0.0.1 for the signing tests. Each request is answered by
# `openssl ts -reply` with DIR's tsa.cnf, tsa.key and tsa.pem; the port is
# printed on the first line once the server listens.
import http.server
import os
import subprocess
import sys


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        reply = subprocess.run(["openssl", "ts", "-reply", "-config", "tsa.cnf", "-queryfile", "/dev/stdin",
                                "-inkey", "tsa.key", "-signer", "tsa.pem", "-chain", "ca.pem"],
                               input=query, capture_output=True)
        self.send_response(200 if reply.returncode == 0 else 500)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply.stdout)))
        self.end_headers()
        self.wfile.write(reply.stdout)

    def log_message(self, *args):
        pass


os.chdir(sys.argv[1])
server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_port, flush=True)
server.serve_forever()
