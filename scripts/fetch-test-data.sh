#!/usr/bin/env bash
# Unpacks the stl-models corpus (MIT, from the npm registry) into .cache/stl-models.
# Tests and benchmarks read real meshes from there; nothing is committed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dest="$root/.cache/stl-models"
[ -f "$dest/objects/bunny.bin.stl" ] && exit 0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && npm pack --silent stl-models@0.12.0 >/dev/null)
mkdir -p "$dest"
tar -xzf "$tmp"/stl-models-*.tgz -C "$dest" --strip-components=1
