#!/usr/bin/env python3
"""Sets the recorded size and alignment of one record in a type library (MSFT format).

widl rounds a record up to the alignment of its widest member; a record whose 16-byte Variant
sits at a 4-byte boundary in a 32-bit layout is published with 4-byte alignment instead.
usage: set_record_size.py in.tlb out.tlb {GUID} size alignment
"""
import struct
import sys
import uuid


def main():
    src, dst, guid_text, size, align = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
    data = bytearray(open(src, "rb").read())
    if data[0:4] != b"MSFT":
        sys.exit("%s: not an MSFT type library" % src)
    header = struct.unpack_from("<21i", data, 0)
    varflags, nrtypeinfos = header[5], header[8]
    pos = 0x54 + (4 if varflags & 0x100 else 0)
    offsets = struct.unpack_from("<%di" % nrtypeinfos, data, pos)
    pos += 4 * nrtypeinfos
    segments = [struct.unpack_from("<4i", data, pos + 16 * i) for i in range(15)]
    typeinfo_seg, guid_seg = segments[0][0], segments[5][0]
    want = uuid.UUID(guid_text).bytes_le
    hits = 0
    for off in offsets:
        base = typeinfo_seg + off
        typekind, = struct.unpack_from("<i", data, base)
        posguid, = struct.unpack_from("<i", data, base + 44)
        if typekind & 0xF != 1 or posguid < 0:  # TKIND_RECORD
            continue
        if bytes(data[guid_seg + posguid:guid_seg + posguid + 16]) != want:
            continue
        typekind = (typekind & ~(0x1F << 11)) | (align << 11)
        struct.pack_into("<i", data, base, typekind)
        struct.pack_into("<i", data, base + 80, size)
        hits += 1
    if hits != 1:
        sys.exit("%s: record %s found %d times" % (src, guid_text, hits))
    open(dst, "wb").write(data)


if __name__ == "__main__":
    main()
