#!/usr/bin/env python3
"""Writes the gizmo handle meshes: binary STL files in millimetres about the gizmo's origin,
one folder per gizmo ("gizmo", "translationGizmo", "rotationGizmo", "scalingGizmo"), and the
toolpath viewer's toolhead ("extruder"), under the folder given (default: resources/handles). Every solid is closed with outward faces.

    python3 resources/handles/generate.py [output folder]
"""
import math
import os
import struct
import sys

SHAFT_LENGTH = 10.0   # arrows and sticks, from the origin
SHAFT_HALF = 0.25
HEAD_LENGTH = 2.5
HEAD_HALF = 0.8
RING_RADIUS = 8.0
RING_HALF = 0.3
RING_SEGMENTS = 48
CUBE_HALF = 0.8       # the axis scaling handles
UNIFORM_HALF = 1.2    # the uniform scaling handle
COMBINED_SCALE_AT = 15.0  # the combined gizmo's scaling cubes, beyond its arrows


def on_axis(axis, along, u, v):
    """A point given along `axis` (0 X, 1 Y, 2 Z) and across it, as x, y, z."""
    if axis == 0:
        return (along, u, v)
    if axis == 1:
        return (v, along, u)
    return (u, v, along)


def box(axis, start, end, half, sign=1.0):
    """A box from `start` to `end` along the axis (times `sign`), `half` wide across."""
    a, b = sorted((start * sign, end * sign))
    corners = [on_axis(axis, (b if i & 1 else a), (half if i & 2 else -half), (half if i & 4 else -half))
               for i in range(8)]
    # quads counter-clockwise seen from outside, in the axis's own frame
    quads = [(0, 4, 6, 2), (1, 3, 7, 5), (0, 1, 5, 4), (2, 6, 7, 3), (0, 2, 3, 1), (4, 5, 7, 6)]
    return [t for q in quads for t in split(corners, q)]


def split(points, quad):
    a, b, c, d = (points[i] for i in quad)
    return [(a, b, c), (a, c, d)]


def pyramid(axis, start, end, half, sign=1.0):
    tip = on_axis(axis, end * sign, 0.0, 0.0)
    base = [on_axis(axis, start * sign, u, v) for u, v in ((-half, -half), (half, -half), (half, half), (-half, half))]
    tris = [(base[i], base[(i + 1) % 4], tip) for i in range(4)]
    tris += [(base[0], base[3], base[2]), (base[0], base[2], base[1])]
    return tris


def ring(axis):
    """A square-section ring about the axis, centred on the origin."""
    tris = []
    for i in range(RING_SEGMENTS):
        a0 = 2 * math.pi * i / RING_SEGMENTS
        a1 = 2 * math.pi * (i + 1) / RING_SEGMENTS

        def point(angle, radius, height):
            return on_axis(axis, height, radius * math.cos(angle), radius * math.sin(angle))

        r0, r1 = RING_RADIUS - RING_HALF, RING_RADIUS + RING_HALF
        h0, h1 = -RING_HALF, RING_HALF
        # outer, inner, upper and lower faces of one segment
        for (ra, ha), (rb, hb) in (((r1, h0), (r1, h1)), ((r0, h1), (r0, h0)), ((r1, h1), (r0, h1)),
                                   ((r0, h0), (r1, h0))):
            p = [point(a0, ra, ha), point(a1, ra, ha), point(a1, rb, hb), point(a0, rb, hb)]
            tris += split(p, (0, 1, 2, 3))
    return tris


def arrow(axis, sign):
    return box(axis, 0.0, SHAFT_LENGTH, SHAFT_HALF, sign) + \
        pyramid(axis, SHAFT_LENGTH, SHAFT_LENGTH + HEAD_LENGTH, HEAD_HALF, sign)


def stick(axis):
    return box(axis, 0.0, SHAFT_LENGTH, SHAFT_HALF) + \
        box(axis, SHAFT_LENGTH, SHAFT_LENGTH + 2 * CUBE_HALF, CUBE_HALF)


def cube_at(axis, distance, sign):
    return box(axis, distance - CUBE_HALF, distance + CUBE_HALF, CUBE_HALF, sign)


def normal_of(t):
    (ax, ay, az), (bx, by, bz), (cx, cy, cz) = t
    ux, uy, uz = bx - ax, by - ay, bz - az
    vx, vy, vz = cx - ax, cy - ay, cz - az
    n = (uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx)
    length = math.sqrt(sum(c * c for c in n))
    return tuple(c / length for c in n) if length > 0 else (0.0, 0.0, 0.0)


def write_stl(path, name, triangles):
    with open(path, "wb") as out:
        out.write(("Quintrel3D gizmo handle " + name).encode("ascii").ljust(80, b" ")[:80])
        out.write(struct.pack("<I", len(triangles)))
        for t in triangles:
            out.write(struct.pack("<3f", *normal_of(t)))
            for p in t:
                out.write(struct.pack("<3f", *p))
            out.write(struct.pack("<H", 0))


def outward(triangles):
    """The triangles of a convex solid, each turned to face away from the solid's centre."""
    points = [p for t in triangles for p in t]
    centre = tuple(sum(p[i] for p in points) / len(points) for i in range(3))
    out = []
    for t in triangles:
        n = normal_of(t)
        middle = tuple(sum(p[i] for p in t) / 3.0 for i in range(3))
        if sum(n[i] * (middle[i] - centre[i]) for i in range(3)) < 0:
            t = (t[0], t[2], t[1])
        out.append(t)
    return out


def cone(tip_z, base_z, half):
    """A four-sided pyramid standing on the Z axis, its tip at (0, 0, tip_z)."""
    tip = (0.0, 0.0, tip_z)
    base = [(-half, -half, base_z), (half, -half, base_z), (half, half, base_z), (-half, half, base_z)]
    tris = [(base[i], base[(i + 1) % 4], tip) for i in range(4)]
    return outward(tris + [(base[0], base[2], base[1]), (base[0], base[3], base[2])])


def extruder_heads():
    """The toolpath viewer's toolhead: at rest, extruding and retracting; the nozzle tip at
    the origin, the head above it."""
    rest = cone(0.0, 3.0, 1.5) + outward(box(2, 3.0, 9.0, 4.0))
    extruding = cone(0.0, -1.5, 0.8)
    retracting = outward(box(2, 10.0, 14.0, 0.6)) + cone(17.0, 14.0, 1.5)
    return {"Extruder.stl": rest, "Extruding.stl": extruding, "Retracting.stl": retracting}


def handles():
    axes = "XYZ"
    combined = {}
    for axis in range(3):
        combined["Rotate%s.stl" % axes[axis]] = ring(axis)
    for axis in range(3):
        combined["Translate%sUp.stl" % axes[axis]] = arrow(axis, 1.0)
        combined["Translate%sDown.stl" % axes[axis]] = arrow(axis, -1.0)
    for axis in range(3):
        combined["Scale%sUp.stl" % axes[axis]] = cube_at(axis, COMBINED_SCALE_AT, 1.0)
        combined["Scale%sDown.stl" % axes[axis]] = cube_at(axis, COMBINED_SCALE_AT, -1.0)
    combined["Scale.stl"] = box(0, -UNIFORM_HALF, UNIFORM_HALF, UNIFORM_HALF)
    return {
        "gizmo": combined,
        "translationGizmo": {"Translate%sUp.stl" % axes[a]: arrow(a, 1.0) for a in range(3)},
        "rotationGizmo": {"Rotate%s.stl" % axes[a]: ring(a) for a in range(3)},
        "scalingGizmo": dict([("Scale%s.stl" % axes[a], stick(a)) for a in range(3)] +
                             [("Scale.stl", box(0, -UNIFORM_HALF, UNIFORM_HALF, UNIFORM_HALF))]),
        "extruder": extruder_heads(),
    }


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for folder, files in handles().items():
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        for name, triangles in files.items():
            write_stl(os.path.join(root, folder, name), folder + "/" + name, triangles)


if __name__ == "__main__":
    main()
