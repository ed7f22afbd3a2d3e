#!/usr/bin/env bash
# Installs what is missing, builds every variant and runs the whole test suite:
# AddressSanitizer+UBSan, ThreadSanitizer (threaded tests), the fuzzers for a bounded time,
# and last the plain build, whose CTest summary ends the output.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${TESSOMAR_FUZZ_SECONDS:-60}
status=0

# Keep what failed and the summary; drop the lines of tests that passed.
quiet() { grep -v -E '^ +Start +[0-9]+: |Passed +[0-9.]+ sec$' || true; }

echo "== build: release"
scripts/build.sh build
echo "== build: address,undefined"
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DTESSOMAR_SANITIZE=address,undefined -DTESSOMAR_BENCH=OFF
echo "== build: thread"
scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSOMAR_SANITIZE=thread -DTESSOMAR_BENCH=OFF
echo "== build: fuzzers"
scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSOMAR_FUZZ=ON -DTESSOMAR_TESTS=OFF -DTESSOMAR_BENCH=OFF -DTESSOMAR_FUZZ_SECONDS="$fuzz_seconds"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

echo "== tests: address,undefined"
{ scripts/with-display.sh ctest --test-dir build-asan --output-on-failure -j"$jobs" 2>&1 | quiet; } || status=1
echo "== tests: thread (threaded tests)"
{ scripts/with-display.sh ctest --test-dir build-tsan --output-on-failure -j"$jobs" -L threads 2>&1 | quiet; } || status=1
echo "== fuzzers: ${fuzz_seconds}s each"
{ ctest --test-dir build-fuzz --output-on-failure 2>&1 | quiet; } || status=1

echo "== tests: release"
{ scripts/with-display.sh ctest --test-dir build --output-on-failure -j"$jobs" 2>&1 | quiet; } || status=1
exit $status
