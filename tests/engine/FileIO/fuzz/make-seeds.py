#!/usr/bin/env python3
"""Writes the starting corpus of the two fuzz entry points into corpus/.

Run it again after changing a seed; inputs that fuzzing found to crash are
added to corpus/ by hand, under a name that says what they broke.
"""
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def archive(data, entries, block_size=1, table_block=None):
    """entries: (block, stored, unpacked, buffer, name)."""
    table = struct.pack("<I", len(entries))
    for block, stored, unpacked, buffer, name in entries:
        table += struct.pack("<5I", block, stored, unpacked, buffer, len(name)) + name
    if table_block is None:
        table_block = len(data) // block_size
    return data + table + struct.pack("<2I", block_size, table_block)


twenty_q = bytes([0x00, 0x71, 0x8F, 0x00, 0x00, 0x71])  # 20 x 'q'
archives = {
    "two-entries": archive(twenty_q + b"raw!", [(0, 6, 20, 21, b"a"), (6, 4, 4, 4, b"b\\c")]),
    "duplicate-names": archive(b"onetwo", [(0, 3, 3, 3, b"a"), (3, 3, 3, 3, b"a")]),
    "damaged-stream": archive(bytes([0x80, 0x05, 0x00, 0x00]), [(0, 4, 10, 14, b"a")]),
    "blocks-of-four": archive(twenty_q + b"\0\0" + b"raw!", [(0, 6, 20, 21, b"a"), (2, 4, 4, 4, b"b\\c")],
                              block_size=4, table_block=3),
    # One byte more than six stored bytes can unpack to.
    "claim-past-ratio": archive(twenty_q, [(0, 6, 55, 61, b"a")]),
    "too-small": b"\0" * 7,
    "empty-table": b"\0" * 4 + struct.pack("<2I", 1, 0),
    "table-offset-wraps": b"\0" * 16 + struct.pack("<2I", 0x10000, 0x10000),
    "entry-count-wraps": struct.pack("<I", 0x10000001) + b"\0" * 4 + struct.pack("<2I", 1, 0),
}
streams = {
    "hand-made": bytes([1]) + bytes([0x02, 0x11, 0x12, 0x13, 0x81, 0x02]),
    "twenty-q": bytes([1]) + twenty_q,
    "far-match": bytes([40]) + bytes([0x7F]) + bytes(range(128)) + bytes([0xFF, 0xFF]),
    "cut-short": bytes([2]) + bytes([0x05, 0x41]),
    "before-start": bytes([2]) + bytes([0x00, 0x41, 0x8F, 0x10]),
}

for folder, seeds in (("archive", archives), ("lz", streams)):
    os.makedirs(os.path.join(here, folder), exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(here, folder, name), "wb") as f:
            f.write(data)
