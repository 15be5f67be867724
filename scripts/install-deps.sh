#!/usr/bin/env bash
# Installs every Debian package the program, its tests, benchmarks and fuzz targets need
# (clang, its sanitizer and fuzzer runtimes and its OpenMP build only the fuzz targets).
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache
  qtbase5-dev libqt5opengl5-dev libqt5sql5-sqlite libsqlite3-dev libqt5svg5-dev libqwt-qt5-dev
  libogre-1.12-dev libtbb-dev libboost-dev libboost-regex-dev libboost-graph-dev
  libpolyclipping-dev libbotan-2-dev libtinyobjloader-dev libtinygltf-dev
  nlohmann-json3-dev libstb-dev libgtest-dev libgmock-dev libbenchmark-dev libabsl-dev
  libxcb1-dev xvfb xauth libgl1-mesa-dri fonts-dejavu-core gpx xdotool openssl oxygen-icon-theme
  clang libclang-rt-dev libomp-dev lld python3
  desktop-file-utils dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# npm fetches the test meshes; machines that bring their own Node.js keep theirs.
command -v npm >/dev/null 2>&1 || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
