#!/usr/bin/env python3
"""Writes the small-plate meshes of the benchmarks as binary STL files in millimetres, z up:
cube.stl (20 mm cube, 12 facets) and toverhang.stl (a T of 40 x 10 x 30 mm whose 10 mm bar
overhangs its stem by 15 mm on each side, 28 facets); for the print times against the peers
T.stl, the road tests' T part (a bar 20 x 6 x 3 mm on a 6 x 6 x 8 mm stem, two boxes as the
road tests write it), and T3.stl, the same three times as large.

    python3 bench/tools/small_plates.py /tmp/plates
"""
import os
import sys

from peer_meshes import write_stl


def box(x0, y0, z0, x1, y1, z1):
    c = [(x, y, z) for z in (z0, z1) for y in (y0, y1) for x in (x0, x1)]
    c = [c[0], c[1], c[3], c[2], c[4], c[5], c[7], c[6]]  # counter-clockwise per level
    faces = [(0, 2, 1), (0, 3, 2), (4, 5, 6), (4, 6, 7), (0, 1, 5), (0, 5, 4),
             (1, 2, 6), (1, 6, 5), (2, 3, 7), (2, 7, 6), (3, 0, 4), (3, 4, 7)]
    return [tuple(c[i] for i in f) for f in faces]


def cube(size=20.0):
    return box(0.0, 0.0, 0.0, size, size, size)


def t_part(scale=1.0):
    s = float(scale)
    return box(7 * s, 0, 0, 13 * s, 6 * s, 8 * s) + box(0, 0, 8 * s, 20 * s, 6 * s, 11 * s)


def t_overhang(depth=10.0):
    # the T's outline in x, z, extruded along y
    outline = [(15, 0), (25, 0), (25, 20), (40, 20), (40, 30), (0, 30), (0, 20), (15, 20)]
    front = [(float(x), 0.0, float(z)) for x, z in outline]
    back = [(float(x), depth, float(z)) for x, z in outline]
    triangles = []
    for i in range(len(outline)):
        j = (i + 1) % len(outline)
        triangles += [(front[i], front[j], back[j]), (front[i], back[j], back[i])]
    for a, b, c in [(0, 1, 2), (0, 2, 7), (6, 7, 5), (7, 2, 5), (2, 4, 5), (2, 3, 4)]:
        triangles += [(front[a], front[c], front[b]), (back[a], back[b], back[c])]
    return triangles


if __name__ == '__main__':
    out = sys.argv[1] if len(sys.argv) > 1 else '.'
    os.makedirs(out, exist_ok=True)
    write_stl(os.path.join(out, 'cube.stl'), cube())
    write_stl(os.path.join(out, 'toverhang.stl'), t_overhang())
    write_stl(os.path.join(out, 'T.stl'), t_part())
    write_stl(os.path.join(out, 'T3.stl'), t_part(3))
