#!/usr/bin/env python3
"""Times G-code files with one motion model, ours and the peers' alike.

  gcode_time.py FILE.gcode...
  gcode_time.py --layers FILE.gcode...

Every move runs its own trapezoid at the feed rate in force: 1000 mm/s² of acceleration,
entered and left at up to 10 mm/s (half a 20 mm/s jerk), the model of the tests' G-code
reader, over the move's XY length, else its Z travel, else its E length (a retraction).
Prints per file: the time, the extruded filament, the number of travels (XY moves that
extrude nothing) and of retractions (E pulled back, or G10). With --layers, per file one row
per height the head moves at (in the order first reached): its time, the time of its
extruding moves and their feed rates, to compare the cooling of two files layer by layer.
"""
import math
import sys

ACCELERATION = 1000.0  # mm/s²
EDGE = 10.0            # mm/s


def move_seconds(distance, feed_mm_per_min):
    v = feed_mm_per_min / 60.0
    if distance <= 0.0 or v <= 0.0:
        return 0.0
    edge = min(v, EDGE)
    ramp = (v * v - edge * edge) / ACCELERATION
    if distance >= ramp:
        return 2.0 * (v - edge) / ACCELERATION + (distance - ramp) / v
    return 2.0 * (math.sqrt(edge * edge + ACCELERATION * distance) - edge) / ACCELERATION


def words(line):
    out = {}
    for w in line.split()[1:]:
        try:
            out[w[0].upper()] = float(w[1:])
        except ValueError:
            pass
    return out


def read(path, layers=None):
    x = y = z = e = 0.0
    feed = 0.0
    absolute = absolute_e = True
    seconds = filament = 0.0
    travels = retractions = 0
    high = 0.0  # E where the last extrusion ended
    with open(path, errors="replace") as f:
        for raw in f:
            line = raw.split(";", 1)[0].strip()
            if not line:
                continue
            command = line.split()[0].upper()
            w = words(line)
            if command == "G90":
                absolute = absolute_e = True
            elif command == "G91":
                absolute = absolute_e = False
            elif command == "M82":
                absolute_e = True
            elif command == "M83":
                absolute_e = False
            elif command == "G92":
                if "E" in w:
                    high -= e - w["E"]
                    e = w["E"]
            elif command == "G10":
                retractions += 1
            elif command in ("G0", "G1"):
                if "F" in w:
                    feed = w["F"]
                nx = (w["X"] if absolute else x + w["X"]) if "X" in w else x
                ny = (w["Y"] if absolute else y + w["Y"]) if "Y" in w else y
                nz = (w["Z"] if absolute else z + w["Z"]) if "Z" in w else z
                ne = (w["E"] if absolute_e else e + w["E"]) if "E" in w else e
                xy = math.hypot(nx - x, ny - y)
                distance = xy if xy > 0 else abs(nz - z) if nz != z else abs(ne - e)
                took = move_seconds(distance, feed)
                seconds += took
                extruding = ne > e + 1e-9 and xy > 0
                if layers is not None:
                    row = layers.setdefault(round(nz, 3), [0.0, 0.0, set()])
                    row[0] += took
                    if extruding:
                        row[1] += took
                        row[2].add(int(feed))
                if ne < e - 1e-9 and e >= high - 1e-6:
                    retractions += 1
                if ne > max(e, high) + 1e-9 and xy > 0:
                    filament += ne - max(e, high)
                    high = ne
                elif xy > 0 and not (ne > e + 1e-9):
                    travels += 1
                x, y, z, e = nx, ny, nz, ne
    return seconds, filament, travels, retractions


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip())
        return 2
    if sys.argv[1] == "--layers":
        for path in sys.argv[2:]:
            layers = {}
            read(path, layers)
            print("| %s: z mm | time s | extruding s | extruding at mm/min |" % path.rsplit("/", 1)[-1])
            print("|---:|---:|---:|---|")
            for z, (took, extruding, feeds) in layers.items():
                print("| %.3f | %.2f | %.2f | %s |" %
                      (z, took, extruding, " ".join(str(f) for f in sorted(feeds))))
        return 0
    print("| file | time | filament m | travels | retractions |")
    print("|---|---:|---:|---:|---:|")
    for path in sys.argv[1:]:
        s, fil, t, r = read(path)
        print("| %s | %d h %02d min (%d s) | %.2f | %d | %d |" %
              (path.rsplit("/", 1)[-1], s // 3600, (s % 3600) // 60, s, fil / 1000.0, t, r))
    return 0


if __name__ == "__main__":
    sys.exit(main())
