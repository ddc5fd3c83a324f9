# Serves a packs folder on the loopback and prints its port, for the pack
# journeys: --delay S waits S seconds before each answer; --chunk N --pause S
# sends an archive N bytes at a time with S seconds between the pieces;
# --tls CERT KEY serves https.
import argparse, http.server, os, ssl, time

args = argparse.ArgumentParser()
args.add_argument("root")
args.add_argument("--delay", type=float, default=0)
args.add_argument("--chunk", type=int, default=0)
args.add_argument("--pause", type=float, default=0)
args.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
a = args.parse_args()


class Packs(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        time.sleep(a.delay)
        path = os.path.join(a.root, os.path.basename(self.path))
        if not os.path.isfile(path):
            self.send_error(404)
            return
        body = open(path, "rb").read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        step = a.chunk if a.chunk > 0 and not path.endswith(".json") else len(body)
        for i in range(0, len(body), max(step, 1)):
            self.wfile.write(body[i:i + step])
            self.wfile.flush()
            if step < len(body):
                time.sleep(a.pause)

    def log_message(self, *_):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Packs)
if a.tls:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(*a.tls)
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
