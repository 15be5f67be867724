#!/usr/bin/env bash
# Runs bench_SliceJob over the cases of bench/README.md's table: the bunny at full size,
# the bunny at half the layer height, and about a million facets made from it by tiling
# (15 copies) and by subdivision (16 facets per facet), each with 1 thread and all cores.
# The large meshes are made in memory by the program; nothing is written but the report.
# Usage: bench/run-figures.sh [build dir]   (default build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
bench="$build/bench/bench_SliceJob"
bunny="${STL_MODELS_DIR:-$root/.cache/stl-models}/objects/bunny.bin.stl"
[ -x "$bench" ] || { echo "run-figures.sh: $bench not built" >&2; exit 1; }
[ -f "$bunny" ] || { echo "run-figures.sh: $bunny missing (scripts/fetch-test-data.sh)" >&2; exit 1; }

# the run rewrites bench_stats.csv in the working directory
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cases=(
  "bunny:--scale=1e6 --y-up"
  "bunny-0.1mm:--scale=1e6 --y-up --layer=0.1"
  "bunny-x15:--scale=1e6 --y-up --tile=15"
  "bunny-sub16:--scale=1e6 --y-up --subdivide=2"
)
for c in "${cases[@]}"; do
  name=${c%%:*}
  args=${c#*:}
  for threads in 1 "$(nproc)"; do
    echo "### $name, $threads thread(s)" >&2
    # shellcheck disable=SC2086
    "$bench" "$bunny" $args --threads="$threads" --repeat=3 >/dev/null
  done
done
