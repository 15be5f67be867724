#!/bin/sh
# Fails when a file of the slicing core includes a header of the windows, or when slicing/
# includes the store. The core: geometry/ (but the scene files ProjectMesh*), slicing/, store/
# (but store/forms/), and the files of the window folders given as arguments (with their
# headers), e.g. update/UpdateFile.cpp.
# Usage: check-core-includes.sh <source root> [core file of a window folder]...
set -eu
root=$1
shift
cd "$root"

gui='(app|viewer|toolpath|tables|dialogs|projects|adaptive|update|forms|store/forms)/'
extra=""
for file in "$@"; do
    file=${file#"$root"/}
    extra="$extra $file ${file%.cpp}.h"
done

core=$(find geometry slicing store \( -name '*.h' -o -name '*.cpp' \) \
           ! -path 'store/forms/*' ! -name 'ProjectMesh*' | sort)
bad=0
for file in $core $extra; do
    [ -f "$file" ] || continue
    # a core file of a window folder may include the other core files there
    grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($gui|ui_)" "$file" |
    while IFS= read -r line; do
        target=$(printf '%s\n' "$line" | sed -E 's/.*include[[:space:]]*["<]([^">]*)[">].*/\1/')
        case " $extra " in *" $target "*) continue ;; esac
        echo "$file:$line: the core includes a header of the windows"
    done
done | grep . && bad=1
if grep -nrE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]store/' slicing; then
    echo "slicing/ includes the store (above)"
    bad=1
fi
if [ "$bad" -ne 0 ]; then
    exit 1
fi
echo "core includes point down"
