#!/bin/bash
# Slices STL files with the two peer slicers on the settings of the seed's quick profile
# (0.2 mm layers and first layer, 0.4 mm lines, 2 walls, 4 top and 4 bottom layers, 20 %
# grid infill, one skirt loop), each with its own speeds, cooling and travel defaults, then
# times their files and ours with one motion model (bench/tools/gcode_time.py).
#   ../shared/peers/setup.sh    (once)
#   bench/tools/peer_time.sh OURS_DIR a.stl b.stl...
# OURS_DIR holds our file of each mesh as NAME.gcode (the road tests keep them with
# ROAD_GCODE_DIR and ROAD_PART_STL); the peers' files go to $OUT.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
peers="${PEERS:-$here/../../../../shared/peers}"
[ -d "$peers" ] || peers=/work/shared/peers
defs="${PEERS_DEFS:-${TMPDIR:-/tmp}/peer-defs}"
[ $# -ge 2 ] || { sed -n '2,9p' "$0"; exit 2; }
ours=$1; shift
OUT=${OUT:-${TMPDIR:-/tmp}/peer-time}; mkdir -p "$OUT"
cat > "$OUT/cura-quick.conf" <<'EOF'
top_layers = 4
bottom_layers = 4
infill_pattern = 'grid'
EOF
cat > "$OUT/prusa-quick.ini" <<'EOF'
top_solid_layers = 4
bottom_solid_layers = 4
fill_pattern = grid
EOF
mapfile -t cura_args < <(python3 "$peers/cura-settings.py" "$defs" "$peers/config/cura-common.conf" "$OUT/cura-quick.conf")
files=()
for stl in "$@"; do
  name=$(basename "$stl" .stl)
  prusa-slicer --loglevel 1 --export-gcode --load "$peers/config/prusa-common.ini" --load "$OUT/prusa-quick.ini" \
    --output "$OUT/$name.prusa.gcode" "$stl" > "$OUT/$name.prusa.log" 2>&1
  CuraEngine slice -j "$defs/fdmprinter.def.json" "${cura_args[@]}" -l "$stl" -o "$OUT/$name.cura.gcode" \
    > "$OUT/$name.cura.log" 2>&1
  files+=("$ours/$name.gcode" "$OUT/$name.prusa.gcode" "$OUT/$name.cura.gcode")
done
python3 "$here/gcode_time.py" "${files[@]}"
