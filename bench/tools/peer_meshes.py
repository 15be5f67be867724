#!/usr/bin/env python3
"""Writes the meshes of the peer comparison as binary STL files in millimetres, z up.

  peer_meshes.py CORPUS_BUNNY.stl OUTDIR

bunny.stl: the corpus bunny (metres, y up) as x, -z, y times 1000 (156 x 120 x 154 mm);
bunny15.stl: 15 copies of it at 0.28 scale on a 4 x 4 grid that fits a 200 mm bed;
bunny-sub2.stl: the full-size bunny with every facet split into 16 through edge midpoints;
sphere.stl: a sphere of 40 mm radius in 200,000 facets (252 rings of 400 points, the poles single);
torus.stl: a torus lying flat, 60 mm to the tube's centre, tube radius 20 mm, 1,000,000 facets.
"""
import math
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


def sphere(radius, rings, segments, cx, cy):
    def point(i, j):
        if i == 0:
            return (cx, cy, 2 * radius)
        if i == rings - 1:
            return (cx, cy, 0.0)
        theta = math.pi * i / (rings - 1)
        phi = 2 * math.pi * j / segments
        return (cx + radius * math.sin(theta) * math.cos(phi), cy + radius * math.sin(theta) * math.sin(phi),
                radius + radius * math.cos(theta))
    tris = []
    for i in range(rings - 1):
        for j in range(segments):
            a, b = point(i, j), point(i, j + 1)
            c, d = point(i + 1, j), point(i + 1, j + 1)
            if i > 0:
                tris.append((a, c, b))
            if i < rings - 2:
                tris.append((b, c, d))
    return tris


def torus(major, minor, around, tube, cx, cy):
    def point(i, j):
        u = 2 * math.pi * i / around
        v = 2 * math.pi * j / tube
        r = major + minor * math.cos(v)
        return (cx + r * math.cos(u), cy + r * math.sin(u), minor + minor * math.sin(v))
    tris = []
    for i in range(around):
        for j in range(tube):
            a, b = point(i, j), point(i + 1, j)
            c, d = point(i, j + 1), point(i + 1, j + 1)
            tris += [(a, b, d), (a, d, c)]
    return tris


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
    write_stl(outdir + "/sphere.stl", sphere(40.0, 252, 400, 100.0, 100.0))
    write_stl(outdir + "/torus.stl", torus(60.0, 20.0, 1000, 500, 100.0, 100.0))


if __name__ == "__main__":
    main()
