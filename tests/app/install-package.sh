#!/usr/bin/env bash
# Usage: install-package.sh <build folder>   (on an X display: ctest runs it on its own)
# The install and the Debian package of a build: `cmake --install` into a staging folder
# (DESTDIR) holds the program, its resources, the seed databases, a valid desktop entry, the
# icon at every hicolor size, the copyright file, both changelogs and the manual page
# (compressed as Debian asks) and lintian's overrides; the staged program starts from an
# empty folder for a new user, making the user's database from the installed seed in the
# data folder and its logs in the state folder, writing nothing else under HOME and leaving
# a folder of earlier versions there alone; `cpack -G DEB` makes a package that names its
# maintainer and runtime dependencies, describes itself within 80 columns, holds the same
# files and passes lintian where it is installed, and the package's own files start the
# same way.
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
# of <seed> in the data folder, the logs in the state folder, nothing written into the
# folder the program was started from nor under HOME (where a ~/.quintrel3d/ of earlier
# versions stays as it was).
start_program() {
  local program=$1 label=$2 seed=$3
  local home=$scratch/home-$label empty=$scratch/empty-$label xdg=$scratch/xdg-$label window="" shown
  mkdir -p "$home/.quintrel3d" "$empty" "$xdg/data" "$xdg/state" "$xdg/config" "$xdg/cache"
  echo "an earlier run" >"$home/.quintrel3d/quintrel3d.log"
  local before
  before=$(cd "$home" && find . -printf '%p %s %T@\n' | sort)
  (cd "$empty" && exec env HOME="$home" XDG_DATA_HOME="$xdg/data" XDG_STATE_HOME="$xdg/state" \
     XDG_CONFIG_HOME="$xdg/config" XDG_CACHE_HOME="$xdg/cache" "$program") >"$scratch/$label.log" 2>&1 &
  pid=$!
  for _ in $(seq 300); do
    window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Quintrel3D Slicer$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || { cat "$scratch/$label.log" >&2; fail "$label: no main window"; }
  sleep 1  # a late box would show by now
  shown=$(xdotool search --all --onlyvisible --pid "$pid" --name '.' 2>/dev/null | sort -u)
  [ "$shown" = "$window" ] || fail "$label: more windows than the main one: $shown"
  local user_db="$xdg/data/Quintrel3D/Quintrel3D Slicer/Core.db"
  [ -f "$user_db" ] || fail "$label: no user's database $user_db"
  cmp -s "$user_db" "$seed" || fail "$label: the user's database is not a copy of $seed"
  local log
  for log in quintrel3d.log quintrel3d_debugLogFile OgreLog.log; do
    [ -s "$xdg/state/quintrel3d/$log" ] || fail "$label: no $log in the state folder: $(ls -A "$xdg/state")"
  done
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  [ -z "$(ls -A "$empty")" ] || fail "$label: files left in the working folder: $(ls -A "$empty")"
  [ "$(cd "$home" && find . -printf '%p %s %T@\n' | sort)" = "$before" ] \
    || fail "$label: written under HOME: $(cd "$home" && find . | sort | tr '\n' ' ')"
}

# compressed_for_debian <file>: gzip at maximum compression (-9), no name nor time stamp (-n).
compressed_for_debian() {
  local header
  header=$(od -An -tx1 -N9 "$1" | tr -d ' \n')
  [ "${header:0:6}" = 1f8b08 ] || fail "$1 is not gzip-compressed"
  [ "${header:6:10}" = 0000000000 ] || fail "$1 keeps a name or a time stamp (gzip -n): $header"
  [ "${header:16:2}" = 02 ] || fail "$1 is not compressed at the maximum (gzip -9): $header"
}

# check_documents <usr folder>: the copyright file (machine-readable, naming the program's
# licence and those of the font and the icons), the changelogs, the manual page, the
# overrides and the icon at every size desktops ask for.
check_documents() {
  local usr=$1 doc=$1/share/doc/quintrel3d size file dims
  [ -f "$doc/copyright" ] || fail "no copyright file"
  head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "the copyright file is not machine-readable"
  for file in 'Files: \*' 'Files: usr/bin/quintrel3d' 'Files: usr/share/quintrel3d/bluehigh.ttf' \
              'Files: usr/share/icons/hicolor/\*' 'License: proprietary' 'License: bitstream-vera' \
              'License: LGPL-3+'; do
    grep -qx "$file" "$doc/copyright" || fail "the copyright file lacks '$file'"
  done
  for file in "$doc/changelog.gz" "$doc/changelog.Debian.gz" "$usr/share/man/man1/quintrel3d.1.gz"; do
    [ -f "$file" ] || fail "not installed: $file"
    compressed_for_debian "$file"
  done
  zcat "$doc/changelog.Debian.gz" | head -n 1 | grep -q '^quintrel3d (1\.1\.0-1) ' || fail "the package's changelog names another version"
  [ -z "$(MANWIDTH=80 man --warnings -l "$usr/share/man/man1/quintrel3d.1.gz" 2>&1 >/dev/null)" ] \
    || fail "the manual page does not read cleanly: $(man --warnings -l "$usr/share/man/man1/quintrel3d.1.gz" 2>&1 >/dev/null)"
  zcat "$usr/share/man/man1/quintrel3d.1.gz" | grep -q '^\.TH QUINTREL3D 1 ' || fail "the manual page is not of section 1"
  [ -f "$usr/share/lintian/overrides/quintrel3d" ] || fail "no lintian overrides"
  for size in 16 22 24 32 48 64 128 256; do
    file=$usr/share/icons/hicolor/${size}x${size}/apps/quintrel3d.png
    [ -f "$file" ] || fail "no icon at ${size}x${size}"
    dims=$(od -An -tu1 -j16 -N8 "$file" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')
    [ "$dims" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dims"
  done
  # the overlay font: a link to the system's (fonts-dejavu-core), relative under /usr
  [ "$(readlink "$usr/share/quintrel3d/bluehigh.ttf")" = ../fonts/truetype/dejavu/DejaVuSans.ttf ] \
    || fail "bluehigh.ttf is no link to DejaVu Sans: $(ls -l "$usr/share/quintrel3d/bluehigh.ttf")"
  [ -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] || fail "no DejaVu Sans (fonts-dejavu-core)"
}

# 1. The staged install.
stage=$scratch/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
data=$stage/usr/share/quintrel3d
for file in bin/quintrel3d share/applications/quintrel3d.desktop share/quintrel3d/Core.db \
            share/quintrel3d/TemplateDB.db share/quintrel3d/plugins.cfg share/quintrel3d/resources.cfg \
            share/quintrel3d/media/Quintrel3D.material \
            share/quintrel3d/gizmo/RotateX.stl share/quintrel3d/translationGizmo/TranslateXUp.stl \
            share/quintrel3d/rotationGizmo/RotateX.stl share/quintrel3d/scalingGizmo/Scale.stl \
            share/quintrel3d/extruder/Extruder.stl; do
  [ -f "$stage/usr/$file" ] || fail "not installed: $file"
done
check_documents "$stage/usr"
cmp -s "$build/Core.db" "$data/Core.db" || fail "the installed seed is not the built one"
desktop-file-validate "$stage/usr/share/applications/quintrel3d.desktop" || fail "the desktop entry is not valid"
grep -qx 'Exec=quintrel3d' "$stage/usr/share/applications/quintrel3d.desktop" || fail "the entry starts another program"
grep -qx 'Icon=quintrel3d' "$stage/usr/share/applications/quintrel3d.desktop" || fail "the entry shows another icon"
# the installed resources name no file of the source or build tree
if grep -q "$build\|$(dirname "$build")" "$data/resources.cfg"; then fail "resources.cfg points into the build"; fi
start_program "$stage/usr/bin/quintrel3d" staged "$data/Core.db"

# 2. The package, made from the same build.
packages=$scratch/packages
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$packages" >"$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$packages"/quintrel3d_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package made"
listing=$(dpkg-deb -c "$deb")
for file in ./usr/bin/quintrel3d ./usr/share/applications/quintrel3d.desktop ./usr/share/quintrel3d/Core.db \
            ./usr/share/quintrel3d/TemplateDB.db ./usr/share/quintrel3d/plugins.cfg; do
  grep -q " $file\$" <<<"$listing" || fail "the package lacks $file"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt5sql5-sqlite libogre1.12 libqt5widgets5 libqwt-qt5-6 libtbb12; do
  grep -q "$package" <<<"$depends" || fail "the package does not depend on $package: $depends"
done
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer =~ ^[^\<\>]+\ \<[^\<\>@\ ]+@[^\<\>@\ ]+\>$ ]] || fail "the maintainer is not 'Name <address>': $maintainer"
grep -q '\.invalid>$' <<<"$maintainer" && fail "the maintainer's address is a placeholder: $maintainer"
long=$(dpkg-deb -f "$deb" Description | awk 'NR > 1 && length > 80')
[ -z "$long" ] || fail "description lines longer than 80 columns: $long"
grep -q 'fonts-dejavu-core' <<<"$depends" || fail "the package does not depend on fonts-dejavu-core: $depends"
dpkg-deb -x "$deb" "$scratch/root"
check_documents "$scratch/root/usr"
# Debian's own check where it is installed (it is no dependency of the build): no tag at
# any level but those the package overrides. A sanitizer build's program is not one to ship
# (unfortified, its libraries linked otherwise).
if grep -q '^SLICER_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt"; then
  echo "a sanitizer build: its package is not checked with lintian"
elif command -v lintian >/dev/null; then
  report=$(lintian -I -E --pedantic --fail-on error,warning,info,pedantic,experimental "$deb" 2>/dev/null) \
    || fail "lintian: $report"
else
  echo "lintian is not installed: the package's lintian tags are not checked"
fi
start_program "$scratch/root/usr/bin/quintrel3d" package "$scratch/root/usr/share/quintrel3d/Core.db"
echo "install and package: ok"
