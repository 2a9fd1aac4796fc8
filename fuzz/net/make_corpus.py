#!/usr/bin/env python3
"""Writes the seed corpora of the network fuzz targets (corpus/<name>/).

Run from anywhere; it replaces the seeds it owns and leaves others alone.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    d = os.path.join(HERE, "corpus", target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(bytes(data))


def frame(type_, data):
    t = type_.encode()
    return struct.pack(">h", len(t)) + t + struct.pack(">i", len(data)) + data


class Bits:
    def __init__(self):
        self.bits = []

    def put(self, v, n):
        self.bits += [(v >> i) & 1 for i in range(n - 1, -1, -1)]
        return self

    def lit(self, c):
        return self.put(c, 8) if c < 0x80 else self.put(0x100 | (c & 0x7F), 9)

    def copy(self, off, length):
        if off < 64:
            self.put(0x3C0 | off, 10)
        elif off < 320:
            self.put(0xE00 | (off - 64), 12)
        else:
            self.put(0xC000 | (off - 320), 16)
        if length == 3:
            return self.put(0, 1)
        k = 1
        while length >= (2 << (k + 1)):
            k += 1
        return self.put(((1 << k) - 1) << 1, k + 1).put(length - (1 << (k + 1)), k + 1)

    def eob(self):
        self.put(0x3C0, 10)
        while len(self.bits) % 8:
            self.bits.append(0)
        return self

    def done(self):
        out = bytearray((len(self.bits) + 7) // 8)
        for i, b in enumerate(self.bits):
            if b:
                out[i // 8] |= 0x80 >> (i % 8)
        return bytes(out)


def text_stream(s):
    b = Bits()
    for c in s.encode():
        b.lit(c)
    return b


# OctetsStream reads: byte 0 = op count, then ops, then the stream.
ops_all = bytes(range(16))
write("octets_stream", "compact", bytes([16]) + ops_all + bytes([0x7F, 0x80, 0x80, 0xC0, 0, 0x40, 0, 0xE0, 0x20, 0, 0, 0]))
write("octets_stream", "string", bytes([3, 10, 10, 9]) + b"\x00\x03abc\x00\x06\xe4\xbd\xa0\xe5\xa5\xbd\x05")
write("octets_stream", "octets", bytes([4, 11, 12, 5, 13]) + b"\x03xyz\x01\x02\x03\x04\x05\x06")
write("octets_stream", "short", bytes([5, 4, 7, 2, 9, 11]) + b"\xc0")
write("octets_stream", "badutf8", bytes([2, 10, 15]) + b"\x00\x04\xff\xc3\xed\xa0")

# Record cutter: byte 0 = limit selector, byte 1 = chunk size - 1, then frames.
ka = frame("Protocol.Common.KeepAlive", b"")
write("record_cutter", "keepalive", bytes([200, 6]) + ka)
write("record_cutter", "three", bytes([200, 0]) + frame("Game.Hello", b"payload") + ka + frame("", b"\x01\x02\x03"))
write("record_cutter", "half", bytes([200, 30]) + frame("a", b"1" * 40) + frame("b", b"2" * 40)[:20])
write("record_cutter", "negtype", bytes([200, 3]) + frame("ok", b"1") + b"\xff\xff")
write("record_cutter", "negdata", bytes([200, 3]) + b"\x00\x01a\x80\x00\x00\x00")
write("record_cutter", "oversize", bytes([10, 255]) + frame("a", b"x" * 60))

# MPPC: bytes 0 and 1 = split points, then the compressed stream.
write("mppc", "abc", bytes([80, 160]) + bytes([0x61, 0x62, 0x63, 0xF0, 0x00]))
write("mppc", "sixx", bytes([64, 128]) + bytes([0x78, 0xF0, 0x67, 0xC0]))
write("mppc", "c3", bytes([10, 250]) + text_stream("\u00c3q").eob().done())
b = text_stream("the quick brown fox jumps over the lazy dog; the quick brown fox")
b.copy(64, 20).lit(0xE9).eob().lit(ord("x")).copy(1, 5).eob()
write("mppc", "copies", bytes([100, 200]) + b.done())
b = Bits().lit(ord("z"))
b.copy(1, 4095).copy(1, 4095).lit(ord("z")).lit(ord("!")).eob().lit(ord("a")).copy(1, 300).eob()
write("mppc", "histfull", bytes([30, 220]) + b.done())
b = Bits().lit(ord("a")).lit(ord("b")).copy(5, 3).lit(ord("c")).eob()
write("mppc", "badoffset", bytes([128, 129]) + b.done())
b = Bits().lit(ord("a")).put(0x3C1, 10).put(0xFFF, 12).put(0, 16).eob()
write("mppc", "badlength", bytes([50, 60]) + b.done())
b = Bits()
for off, ln in [(1, 3), (63, 4), (2, 7), (1, 8), (3, 31), (5, 64), (7, 300), (9, 1024), (11, 2048), (13, 4096)]:
    b.lit(ord("q")).lit(ord("r"))
    for _ in range(12):
        b.lit(0x41 + off % 26)
    b.copy(off, ln)
b.eob()
write("mppc", "lengths", bytes([77, 177]) + b.done())
