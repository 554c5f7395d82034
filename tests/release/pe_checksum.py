#!/usr/bin/python3
# pe_checksum.py FILE...: fails unless each PE file's header checksum is the
# one its bytes give (the image checksum, computed with the field as zero).
import struct
import sys


def image_checksum(data):
    field = struct.unpack_from("<I", data, 0x3C)[0] + 24 + 64
    body = bytearray(data)
    body[field:field + 4] = bytes(4)
    if len(body) % 2:
        body.append(0)
    total = 0
    for (word,) in struct.iter_unpack("<H", body):
        total += word
        total = (total & 0xFFFF) + (total >> 16)
    return struct.unpack_from("<I", data, field)[0], ((total & 0xFFFF) + (total >> 16) + len(data)) & 0xFFFFFFFF


failed = False
for path in sys.argv[1:]:
    stored, computed = image_checksum(open(path, "rb").read())
    if stored != computed:
        print("%s: PE checksum %08X, its bytes give %08X" % (path, stored, computed))
        failed = True
sys.exit(1 if failed else 0)
