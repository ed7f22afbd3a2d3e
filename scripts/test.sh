#!/usr/bin/env bash
# Installs what is missing, builds every variant and runs the whole test suite: AddressSanitizer+UBSan and
# ThreadSanitizer over every test, the fuzzers for a bounded time, and last the plain build, whose CTest summary
# ends the output. TESSOMAR_REQUIRE_ALL=1: a test that lacks what it needs (a GL context, a decimal-comma locale,
# a shared PDB file) fails instead of skipping. TESSOMAR_SHARED_PDB=DIR names the shared PDB folder when it is not
# ../shared/pdb beside the checkout.
#
# The variants build one after another, each on every core; each variant's tests (and the fuzzers, which run for
# a fixed time) start as soon as it is built, beside the next build, and their output is shown at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

export TESSOMAR_REQUIRE_ALL=1
jobs=$(nproc)
fuzz_seconds=${TESSOMAR_FUZZ_SECONDS:-60}
configure=()
[ -n "${TESSOMAR_SHARED_PDB:-}" ] && configure+=("-DTESSOMAR_SHARED_PDB=$TESSOMAR_SHARED_PDB")

# No display, no test command: without one every GL test would fail anyway.
if ! scripts/with-display.sh true; then
  echo "test: cannot run the GL tests without an X display; nothing was built or run" >&2
  exit 1
fi

work=$(mktemp -d /tmp/tessomar-test.XXXXXX)
# A failed build ends the script: the stages already running finish first.
trap 'wait; rm -rf "$work"' EXIT
# An empty Mesa shader cache, as on a fresh machine (the first compile of every shader happens in the tests).
export XDG_CACHE_HOME=$work/cache
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

# Keep what failed and the summary; drop the lines of tests that passed.
quiet() { grep -v -E '^ +Start +[0-9]+: |Passed +[0-9.]+ sec$' || true; }
start=$SECONDS
elapsed() { echo "$((SECONDS - start)) s"; }
build() { # build NAME DIR cmake-arguments...
  local name=$1 dir=$2 t0=$SECONDS
  shift 2
  scripts/build.sh "$dir" "$@"
  echo "== built $name in $((SECONDS - t0)) s (at $(elapsed))"
}
# stage NAME command...: runs in the background into its own log; its status is kept for the end.
pids=()
names=()
stage() {
  local name=$1
  shift
  names+=("$name")
  ( t0=$SECONDS
    rc=0
    "$@" >"$work/$name.log" 2>&1 || rc=$?
    echo "== $name: $((SECONDS - t0)) s, exit $rc" >>"$work/$name.log"
    exit $rc ) &
  pids+=($!)
}
# ctest_quiet [--display] ctest-arguments...: with pipefail, ctest's status survives the filter.
ctest_quiet() {
  local display=()
  [ "$1" = --display ] && { display=(scripts/with-display.sh); shift; }
  "${display[@]}" ctest "$@" 2>&1 | quiet
}

echo "== build: fuzzers"
TESSOMAR_BUILD_TARGET=tessomar_fuzzers build fuzzers build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSOMAR_FUZZ=ON -DTESSOMAR_TESTS=OFF -DTESSOMAR_BENCH=OFF -DTESSOMAR_FUZZ_SECONDS="$fuzz_seconds"
stage "fuzzers-${fuzz_seconds}s-each" ctest_quiet --test-dir build-fuzz --output-on-failure -j"$jobs"

# Line tables only (-g1): enough for every stack a failure or a sanitizer prints, and a third less to compile.
echo "== build: address,undefined"
build address,undefined build-asan "${configure[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
  -DTESSOMAR_SANITIZE=address,undefined -DTESSOMAR_BENCH=OFF
stage tests-address-undefined ctest_quiet --display --test-dir build-asan --output-on-failure -j"$jobs"

echo "== build: thread"
build thread build-tsan "${configure[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DTESSOMAR_SANITIZE=thread -DTESSOMAR_BENCH=OFF
stage tests-thread ctest_quiet --display --test-dir build-tsan --output-on-failure -j"$jobs"

echo "== build: release"
build release build "${configure[@]}" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"

status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
  echo "== ${names[$i]} (done at $(elapsed))"
  cat "$work/${names[$i]}.log"
done

echo "== tests: release (at $(elapsed))"
ctest_quiet --display --test-dir build --output-on-failure -j"$jobs" || status=1
exit $status
