#!/usr/bin/env bash
# Usage: install-package.sh <build folder>   (on an X display: ctest runs it on its own)
# The install and the Debian package of a build: `cmake --install` into a staging folder
# (DESTDIR) holds the program, its resources, the seed databases, a valid desktop entry and
# the icon, and the staged program starts from an empty folder for a new user, making the
# user's database from the installed seed; `cpack -G DEB` makes a package that names its
# runtime dependencies and holds the program, the desktop entry and the seed, and the
# package's own files start the same way.
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -m 0700 "$scratch/runtime"
export XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=xcb

# start_program <program> <label> <seed>: the main window alone, the user's database a copy
# of <seed>, nothing written into the folder the program was started from.
start_program() {
  local program=$1 label=$2 seed=$3
  local home=$scratch/home-$label empty=$scratch/empty-$label window="" shown
  mkdir -p "$home" "$empty"
  (cd "$empty" && exec env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" "$program") \
    >"$scratch/$label.log" 2>&1 &
  pid=$!
  for _ in $(seq 300); do
    window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Quintrel3D Slicer $' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || { cat "$scratch/$label.log" >&2; fail "$label: no main window"; }
  sleep 1  # a late box would show by now
  shown=$(xdotool search --all --onlyvisible --pid "$pid" --name '.' 2>/dev/null | sort -u)
  [ "$shown" = "$window" ] || fail "$label: more windows than the main one: $shown"
  local user_db="$home/.local/share/Quintrel3D/Quintrel3D Slicer/Core.db"
  [ -f "$user_db" ] || fail "$label: no user's database $user_db"
  cmp -s "$user_db" "$seed" || fail "$label: the user's database is not a copy of $seed"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  [ -z "$(ls -A "$empty")" ] || fail "$label: files left in the working folder: $(ls -A "$empty")"
}

# 1. The staged install.
stage=$scratch/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
data=$stage/usr/share/quintrel3d
for file in bin/quintrel3d share/applications/quintrel3d.desktop share/quintrel3d/seed/Core.db \
            share/quintrel3d/seed/TemplateDB.db share/quintrel3d/plugins.cfg share/quintrel3d/resources.cfg \
            share/quintrel3d/bluehigh.ttf share/quintrel3d/media/Quintrel3D.material \
            share/quintrel3d/gizmo/RotateX.stl share/quintrel3d/translationGizmo/TranslateXUp.stl \
            share/quintrel3d/rotationGizmo/RotateX.stl share/quintrel3d/scalingGizmo/Scale.stl \
            share/quintrel3d/extruder/Extruder.stl; do
  [ -f "$stage/usr/$file" ] || fail "not installed: $file"
done
icons=$(ls "$stage"/usr/share/icons/hicolor/*/apps/quintrel3d.png 2>/dev/null || true)
[ -n "$icons" ] || fail "no icon under share/icons/hicolor"
cmp -s "$build/seed/Core.db" "$data/seed/Core.db" || fail "the installed seed is not the built one"
desktop-file-validate "$stage/usr/share/applications/quintrel3d.desktop" || fail "the desktop entry is not valid"
grep -qx 'Exec=quintrel3d' "$stage/usr/share/applications/quintrel3d.desktop" || fail "the entry starts another program"
grep -qx 'Icon=quintrel3d' "$stage/usr/share/applications/quintrel3d.desktop" || fail "the entry shows another icon"
# the installed resources name no file of the source or build tree
if grep -q "$build\|$(dirname "$build")" "$data/resources.cfg"; then fail "resources.cfg points into the build"; fi
start_program "$stage/usr/bin/quintrel3d" staged "$data/seed/Core.db"

# 2. The package, made from the same build.
packages=$scratch/packages
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$packages" >"$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$packages"/quintrel3d_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package made"
listing=$(dpkg-deb -c "$deb")
for file in ./usr/bin/quintrel3d ./usr/share/applications/quintrel3d.desktop ./usr/share/quintrel3d/seed/Core.db \
            ./usr/share/quintrel3d/seed/TemplateDB.db ./usr/share/quintrel3d/plugins.cfg; do
  grep -q " $file\$" <<<"$listing" || fail "the package lacks $file"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt5sql5-sqlite libogre1.12 libqt5widgets5 libqwt-qt5-6 libtbb12; do
  grep -q "$package" <<<"$depends" || fail "the package does not depend on $package: $depends"
done
dpkg-deb -x "$deb" "$scratch/root"
start_program "$scratch/root/usr/bin/quintrel3d" package "$scratch/root/usr/share/quintrel3d/seed/Core.db"
echo "install and package: ok"
