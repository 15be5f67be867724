#!/usr/bin/env bash
# Writes the G-code of every case of the writer's table (dialects, print modes, tools,
# supports, thread counts) with one bench_SliceJob, or compares a binary's files with
# files written before (byte for byte).
#
#   bench/tools/gcode_table.sh write BIN MESHDIR OUTDIR
#   bench/tools/gcode_table.sh check BIN MESHDIR GOLDDIR
#
# MESHDIR holds cube.stl, toverhang.stl (bench/tools/small_plates.py), bunny.stl,
# bunny15.stl (bench/tools/peer_meshes.py) and gearwheel.stl (the corpus gear wheel).
# THREADS (default 4) is the "many threads" count; every case also names its own.
set -euo pipefail
mode=$1 bin=$2 meshes=$3 dir=$4
many=${THREADS:-4}
common="--first-layer=0.2 --density=20"

cases=(
  "cube-t1:cube.stl --threads=1"
  "cube-tn:cube.stl --threads=$many"
  "t-t1:toverhang.stl --threads=1"
  "t-tn:toverhang.stl --threads=$many"
  "gear-tn:gearwheel.stl --threads=$many"
  "bunny-t1:bunny.stl --threads=1"
  "bunny-tn:bunny.stl --threads=$many"
  "bunny-2tools:bunny.stl --extruders=2 --threads=$many"
  "bunny-pm1:bunny.stl --print-mode=1 --clearance-height=20 --threads=$many"
  "bunny-pm2:bunny.stl --print-mode=2 --threads=$many"
  "bunny-griffin-all:bunny.stl --dialect=Griffin --supports --skirt=2 --brim=3 --raft --threads=$many"
  "bunny-2tools-pm1:bunny.stl --extruders=2 --print-mode=1 --clearance-height=20 --threads=$many"
  "bunny-2tools-pm2:bunny.stl --extruders=2 --print-mode=2 --threads=$many"
  "bunny-2tools-all:bunny.stl --extruders=2 --supports --skirt=2 --brim=3 --raft --threads=$many"
  "t-2tools-supports:toverhang.stl --extruders=2 --supports --threads=$many"
  "bunny15-tn:bunny15.stl --threads=$many"
  "bunny-cooling-pm0:bunny.stl --cooling-rules --threads=$many"
  "bunny-cooling-pm2:bunny.stl --cooling-rules --print-mode=2 --threads=$many"
  "bunny-2tools-cooling-t1:bunny.stl --extruders=2 --supports --cooling-rules --threads=1"
  "t-pm2-4:toverhang.stl --print-mode=2 --instances=4 --threads=$many"
  "t-pm1-4-2tools:toverhang.stl --print-mode=1 --instances=4 --clearance-height=10 --extruders=2 --threads=$many"
  "t-4-2tools-supports:toverhang.stl --instances=4 --extruders=2 --supports --threads=$many"
)
for d in RepRap Makerbot UltiGCode Griffin; do
  cases+=("t-supports-$d-t1:toverhang.stl --supports --dialect=$d --threads=1")
  cases+=("t-supports-$d-tn:toverhang.stl --supports --dialect=$d --threads=$many")
  cases+=("bunny-$d-2tools-pm1:bunny.stl --dialect=$d --extruders=2 --print-mode=1 --clearance-height=20 --threads=$many")
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$dir"
failed=0
for c in "${cases[@]}"; do
  name=${c%%:*}
  read -r mesh args <<<"${c#*:}"
  out="$work/$name.gcode"
  # shellcheck disable=SC2086
  if ! (cd "$work" && "$bin" "$meshes/$mesh" $common $args --output="$out" >/dev/null 2>"$work/$name.log"); then
    echo "$name: the run failed (see below)"; tail -3 "$work/$name.log"; failed=1; continue
  fi
  for f in "$work/$name".gcode "$work/$name"_*.gcode; do
    [ -f "$f" ] || continue
    base=$(basename "$f")
    if [ "$mode" = write ]; then
      cp "$f" "$dir/$base"
    elif cmp -s "$f" "$dir/$base"; then
      :
    else
      echo "$base: differs"; cmp "$f" "$dir/$base" | head -1 || true; failed=1
    fi
    rm -f "$f"
  done
  echo "$name: done"
done
exit $failed
