#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test, in three passes that
# must all pass:
#   1. the core's test programs, the install and package test and the rest of what is not a
#      window test, from the normal build (build/); with SANITIZE=0 the window tests too;
#   2. every ctest program, the window tests included, and the fuzz corpus runs from an
#      AddressSanitizer + UBSan build (build-sanitize/, clang), with leak detection and
#      UBSan stopping at the first error; Qt, OGRE and Mesa are not instrumented, and only
#      their own leaks are suppressed, by library name (scripts/lsan.supp). The window tests
#      (ctest label "window") run only here: on a two-core machine they are nine tenths of
#      the normal pass, and this pass runs each of them with more checks;
#   3. the fuzz targets, FUZZ_SECONDS each (60; all at once), starting from the seeds, the
#      kept regressions and the corpus they grew on this machine before (build-fuzz/corpus/).
#      The sanitizer tree is built with libFuzzer's coverage and holds them; without pass 2
#      they are built into build-fuzz/.
# Without a display, the tests run under a private Xvfb that is stopped at the end.
# SANITIZE=1 runs only pass 2, SANITIZE=0 skips it; FUZZ_SECONDS=0 skips pass 3.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
sanitize="${SANITIZE:-both}"
fuzz_seconds="${FUZZ_SECONDS:-60}"
[ "$sanitize" = "1" ] && fuzz_seconds=0

"$root/scripts/install-deps.sh"
"$root/scripts/fetch-test-data.sh"

# The compiler cache serves every checkout on this machine: paths under the clone's root are
# hashed relative to it and the working folder is left out (the build folders keep their
# place in each clone), so a run in a fresh clone reuses the objects of a session's build.
# The sources and the unity batches include no absolute path of the checkout (only the few
# test files that hold the test data paths do), see cmake/Sources.cmake.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
# The precompiled headers (cmake/Precompiled.cmake): ccache takes a source compiled with one
# only with these; the header's own compile and its users are then cached like the rest.
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
# rcc writes each file's modification time into the resource source: a clone made later
# would never hit the cache with it.
export QT_RCC_SOURCE_DATE_OVERRIDE=1

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  # Xvfb picks a free display itself, so runs started side by side never share one.
  # -noreset: by default the server resets whenever its last client leaves, and a test
  # connecting during that reset fails with "could not connect to display".
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
  done
  [ -s "$display_file" ] || { echo "test.sh: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n 1 "$display_file")"
  rm -f "$display_file"
fi
export QT_QPA_PLATFORM=xcb
# OpenMP's idle workers wait by spinning: on a small machine running two test programs at
# once, the spinning of one takes the cores of the other (a third of a plate test's CPU time).
export OMP_WAIT_POLICY="${OMP_WAIT_POLICY:-PASSIVE}"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"

summary=()
passed=0
# Builds like scripts/build.sh; if a unity build fails (two sources of one batch defining
# the same file-local name), it says so and builds that tree again without unity batches.
build_tree() {
  local dir=$1
  shift
  if ! BUILD_DIR="$dir" "$root/scripts/build.sh" "$@" -DSLICER_UNITY_BUILD=ON; then
    echo "The unity build of $dir failed; building it again file by file." \
         "If this one passes, see scripts/unity-clashes.py."
    BUILD_DIR="$dir" "$root/scripts/build.sh" "$@" -DSLICER_UNITY_BUILD=OFF
  fi
}
# Runs ctest in the build folder $1 and adds its count of passed tests: ctest's entries, each
# shard of a program's tests (an entry writing a result file to test-results/) counted by the
# tests it ran.
run_ctest() {
  local log n shards tests dir=$1
  shift
  log=$(mktemp)
  rm -rf "$dir/test-results"
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 900 "$@") 2>&1 | tee "$log"
  n=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  if [ -n "$n" ] && [ -d "$dir/test-results" ]; then
    shards=$(find "$dir/test-results" -name '*.xml' | wc -l)
    tests=$(find "$dir/test-results" -name '*.xml' -exec cat {} + |
            sed -n 's/.*<testsuites tests="\([0-9]*\)".*/\1/p' | awk '{ s += $1 } END { print s + 0 }')
    echo "$tests tests passed in $shards shards"
    n=$((n - shards + tests))
  fi
  passed=$((passed + ${n:-0}))
  rm -f "$log"
}

if [ "$sanitize" != "1" ]; then
  start=$(date +%s)
  build_tree "${BUILD_DIR:-$root/build}"
  built=$(date +%s)
  if [ "$sanitize" = "0" ]; then
    run_ctest "${BUILD_DIR:-$root/build}"
  else
    run_ctest "${BUILD_DIR:-$root/build}" -LE window
  fi
  summary+=("Normal run: build $((built - start)) s, tests $(($(date +%s) - built)) s")
fi

if [ "$sanitize" != "0" ]; then
  # Leaks inside system libraries (Mesa, fontconfig, X, Qt's and OGRE's plug-ins) are
  # suppressed; nothing of ours ever is. The same options hold while building, since the
  # seed writer and the test discovery run under the sanitizers too.
  # intercept_tls_get_addr=0: GCC 12's runtime, hooking __tls_get_addr, now and then
  # records garbage bounds for the main thread's dynamic TLS block of a dlopen'ed library
  # (LSAN_OPTIONS=log_threads=1 shows e.g. "DTLS 16 at 0x000000000a90-0x000800001b92"),
  # and the leak check at exit crashes scanning them ("Tracer caught signal 11"). Without
  # the hook those blocks are still scanned: they are heap blocks reachable from glibc's
  # own DTV, so a leak is still found and nothing held there is reported.
  # malloc_context_size=2: a block's allocation and release keep the two innermost frames
  # (the report of the bad access itself keeps its whole stack). Deeper frames come from
  # the fast unwinder walking on through Qt or libpolyclipping, built without frame
  # pointers, so they are mostly garbage, and each garbage stack is a new entry of the
  # stack depot: 6.4 million of them in one island test, half its time spent finding them.
  # To see deeper stacks of a failure, run the test again with malloc_context_size=30.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1:detect_odr_violation=0:intercept_tls_get_addr=0:malloc_context_size=2"
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  start=$(date +%s)
  # clang, with libFuzzer's coverage (-DSLICER_FUZZ=ON), so that the fuzz targets of pass 3
  # come from this tree; a tree configured before with another compiler starts again.
  # -O1 -g1: the sanitizer build is the longest step of CI on small machines.
  if [ -f "$root/build-sanitize/CMakeCache.txt" ] &&
     ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' "$root/build-sanitize/CMakeCache.txt"; then
    rm -rf "$root/build-sanitize"
  fi
  CXX=clang++ build_tree "$root/build-sanitize" \
    -DSLICER_SANITIZE=ON -DSLICER_FUZZ=ON -DSLICER_BUILD_BENCH=OFF -DSLICER_GUI=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
  built=$(date +%s)
  run_ctest "$root/build-sanitize"
  summary+=("Sanitizer run: build $((built - start)) s, tests $(($(date +%s) - built)) s")
fi

if [ "$fuzz_seconds" != "0" ]; then
  # the corpus, the crash inputs and the logs stay in build-fuzz/ whichever tree built them
  fuzz_build="$root/build-fuzz"
  mkdir -p "$fuzz_build"
  start=$(date +%s)
  if [ "$sanitize" != "0" ]; then
    fuzz_bin="$root/build-sanitize/fuzz"
  else
    fuzz_bin="$fuzz_build/fuzz"
    fuzz_targets=(--target fuzz_seeds fuzz_StlReader fuzz_intArray fuzz_UpdateMessage fuzz_MeshFileWalker)
    generator=()
    [ ! -f "$fuzz_build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
    # -O1, as in the sanitizer pass: the whole core is compiled for the targets, and a minute
    # of fuzzing gains less from -O2 than the build costs on a small machine.
    CXX=clang++ cmake -S "$root" -B "$fuzz_build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
      -DSLICER_FUZZ=ON -DSLICER_BUILD_TESTS=OFF -DSLICER_BUILD_BENCH=OFF -DSLICER_GUI=OFF \
      -DSLICER_PCH=OFF -DSLICER_UNITY_BUILD=ON >/dev/null
    if ! cmake --build "$fuzz_build" -j"$jobs" "${fuzz_targets[@]}"; then
      echo "The unity build of $fuzz_build failed; building it again file by file."
      cmake -S "$root" -B "$fuzz_build" -DSLICER_UNITY_BUILD=OFF >/dev/null
      cmake --build "$fuzz_build" -j"$jobs" "${fuzz_targets[@]}"
    fi
  fi
  built=$(date +%s)
  rm -rf "$fuzz_build/seeds"
  "$fuzz_bin/fuzz_seeds" "$fuzz_build/seeds"
  stl_models="${STL_MODELS_DIR:-$root/.cache/stl-models}"
  targets=(StlReader intArray UpdateMessage MeshFileWalker)
  pids=()
  for target in "${targets[@]}"; do
    corpus="$fuzz_build/corpus/$target"
    mkdir -p "$corpus" "$fuzz_build/artifacts"
    inputs=("$corpus" "$fuzz_build/seeds/$target")
    [ -d "$root/fuzz/regressions/$target" ] && inputs+=("$root/fuzz/regressions/$target")
    [ "$target" = StlReader ] && inputs+=("$stl_models/broken" "$stl_models/misc" "$stl_models/polytopes")
    # the targets' own output (a line per file read) is closed; libFuzzer reports to the log
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
      OMP_NUM_THREADS=2 KMP_BLOCKTIME=0 "$fuzz_bin/fuzz_$target" -max_total_time="$fuzz_seconds" \
      -timeout=20 -rss_limit_mb=4096 -max_len=4096 -close_fd_mask=1 -print_final_stats=1 \
      -artifact_prefix="$fuzz_build/artifacts/$target-" "${inputs[@]}" \
      >"$fuzz_build/fuzz-$target.log" 2>&1 &
    pids+=($!)
  done
  failed=0
  for i in "${!pids[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
      passed=$((passed + 1))
      grep -E "^(#[0-9]+.*DONE|Done [0-9]+ runs|stat::number_of_executed_units)" \
        "$fuzz_build/fuzz-$target.log" || true
    else
      failed=1
      echo "fuzz_$target found a fault; its input is kept in $fuzz_build/artifacts/:"
      tail -n 80 "$fuzz_build/fuzz-$target.log"
    fi
  done
  [ "$failed" = 0 ] || exit 1
  summary+=("Fuzz run: build $((built - start)) s, fuzzing $(($(date +%s) - built)) s")
fi

printf '%s\n' "${summary[@]}"
echo "Total: $passed passed, 0 failed"
