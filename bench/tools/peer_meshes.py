#!/usr/bin/env python3
"""Writes the meshes of the peer comparison as binary STL files in millimetres, z up.

  peer_meshes.py CORPUS_BUNNY.stl OUTDIR

bunny.stl: the corpus bunny (metres, y up) as x, -z, y times 1000 (156 x 120 x 154 mm);
bunny15.stl: 15 copies of it at 0.28 scale on a 4 x 4 grid that fits a 200 mm bed;
bunny-sub2.stl: the full-size bunny with every facet split into 16 through edge midpoints.
"""
import struct
import sys


def read_stl(path):
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack_from("<I", data, 80)[0]
    tris = []
    for k in range(count):
        v = struct.unpack_from("<9f", data, 84 + 50 * k + 12)
        tris.append((v[0:3], v[3:6], v[6:9]))
    return tris


def write_stl(path, tris):
    with open(path, "wb") as f:
        f.write(b"peer comparison mesh".ljust(80, b" "))
        f.write(struct.pack("<I", len(tris)))
        for a, b, c in tris:
            f.write(struct.pack("<12fH", 0, 0, 0, *a, *b, *c, 0))


def to_mm_z_up(tris):
    return [tuple((p[0] * 1000.0, -p[2] * 1000.0, p[1] * 1000.0) for p in t) for t in tris]


def bounds(tris):
    lo = [min(p[k] for t in tris for p in t) for k in range(3)]
    hi = [max(p[k] for t in tris for p in t) for k in range(3)]
    return lo, hi


def placed(tris, scale, dx, dy):
    lo, _ = bounds(tris)
    return [tuple(((p[0] - lo[0]) * scale + dx, (p[1] - lo[1]) * scale + dy,
                   (p[2] - lo[2]) * scale) for p in t) for t in tris]


def split(tris):
    out = []
    for a, b, c in tris:
        ab = tuple((a[k] + b[k]) / 2 for k in range(3))
        bc = tuple((b[k] + c[k]) / 2 for k in range(3))
        ca = tuple((c[k] + a[k]) / 2 for k in range(3))
        out += [(a, ab, ca), (ab, b, bc), (ca, bc, c), (ab, bc, ca)]
    return out


def main():
    source, outdir = sys.argv[1], sys.argv[2]
    bunny = to_mm_z_up(read_stl(source))
    lo, hi = bounds(bunny)
    write_stl(outdir + "/bunny.stl", placed(bunny, 1.0, 20.0, 40.0))
    scale, columns = 0.28, 4
    step = [(hi[k] - lo[k]) * scale * 1.1 for k in range(2)]
    tiles = []
    for c in range(15):
        tiles += placed(bunny, scale, 5.0 + step[0] * (c % columns), 5.0 + step[1] * (c // columns))
    write_stl(outdir + "/bunny15.stl", tiles)
    write_stl(outdir + "/bunny-sub2.stl", placed(split(split(bunny)), 1.0, 20.0, 40.0))


if __name__ == "__main__":
    main()
