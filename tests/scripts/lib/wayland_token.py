"""Prints a fresh xdg-activation token from the compositor, as a launcher
gets one for the program it starts (it hands it on in $XDG_ACTIVATION_TOKEN).

Speaks the Wayland wire protocol itself over $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY:
a registry, xdg_activation_v1 from it, one token asked for and committed.
Exits 1 when the compositor offers no xdg_activation_v1."""
import os
import socket
import struct
import sys

DISPLAY, REGISTRY, SYNC, ACTIVATION, TOKEN = 1, 2, 3, 4, 5


def request(sock, obj, opcode, payload=b""):
    sock.sendall(struct.pack("<II", obj, ((8 + len(payload)) << 16) | opcode) + payload)


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def read_string(payload, at):
    (length,) = struct.unpack_from("<I", payload, at)
    text = payload[at + 4:at + 4 + length - 1].decode()
    return text, at + 4 + length + (-length % 4)


def events(sock):
    buffer = b""
    while True:
        while len(buffer) >= 8:
            obj, word = struct.unpack_from("<II", buffer)
            size = word >> 16
            if len(buffer) < size:
                break
            yield obj, word & 0xFFFF, buffer[8:size]
            buffer = buffer[size:]
        data = sock.recv(4096)
        if not data:
            sys.exit("the compositor closed the connection")
        buffer += data


def main():
    path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ.get("WAYLAND_DISPLAY", "wayland-0"))
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    sock.connect(path)
    request(sock, DISPLAY, 1, struct.pack("<I", REGISTRY))  # get_registry
    request(sock, DISPLAY, 0, struct.pack("<I", SYNC))  # sync: the globals come first
    activation = None
    stream = events(sock)
    for obj, opcode, payload in stream:
        if obj == DISPLAY and opcode == 0:
            sys.exit("protocol error: %r" % payload)
        if obj == REGISTRY and opcode == 0:
            (name,) = struct.unpack_from("<I", payload)
            interface, at = read_string(payload, 4)
            if interface == "xdg_activation_v1":
                activation = name
        if obj == SYNC:
            break
    if activation is None:
        print("no xdg_activation_v1 here", file=sys.stderr)
        sys.exit(1)
    request(sock, REGISTRY, 0, struct.pack("<I", activation) + string("xdg_activation_v1")
            + struct.pack("<II", 1, ACTIVATION))  # bind
    request(sock, ACTIVATION, 1, struct.pack("<I", TOKEN))  # get_activation_token
    request(sock, TOKEN, 3)  # commit
    for obj, opcode, payload in stream:
        if obj == DISPLAY and opcode == 0:
            sys.exit("protocol error: %r" % payload)
        if obj == TOKEN and opcode == 0:  # done
            print(read_string(payload, 0)[0])
            return


main()
