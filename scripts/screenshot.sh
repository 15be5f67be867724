#!/usr/bin/env bash
# Takes the README's picture of the main window (docs/main-window.png): a gear wheel from the
# test meshes sliced and previewed with every layer shown. The picture is the one the preview
# icons test saves; it runs on an Xvfb of its own (scripts/own-display.sh), so no other
# window covers it. Builds what it needs in BUILD_DIR (default build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
export QT_RCC_SOURCE_DATE_OVERRIDE=1 QT_QPA_PLATFORM=xcb
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"

"$root/scripts/fetch-test-data.sh"
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target test_app -- -j"${JOBS:-3}"

test_name=IconsScreenTest.PreviewOfASlicedPartShowsThemedPlaybackIcons
picture="$build/test-screens/main-window-sliced-part.png"
rm -f "$picture"
(cd "$build/tests" && "$root/scripts/own-display.sh" ./test_app --gtest_filter="$test_name" >/dev/null)
[ -s "$picture" ] || { echo "screenshot.sh: the test left no picture at $picture" >&2; exit 1; }
mkdir -p "$root/docs"
cp "$picture" "$root/docs/main-window.png"
echo "docs/main-window.png"
