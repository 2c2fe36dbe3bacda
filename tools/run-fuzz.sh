#!/bin/sh
# Builds the fuzz targets of tests/fuzz with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in a build folder of their own and runs each
# for a bounded time, starting from seeds taken from the tests' fixtures.
#   tools/run-fuzz.sh [build-dir] [seconds-per-target] [target...]
# Defaults: build-fuzz, 60 s, every target. The corpus each run grows is kept
# in <build-dir>/corpus/<target>; an input that crashes is written to
# <build-dir>/crashes/ and the script fails.
set -eu
cd "$(dirname "$0")/.."
BUILD="${1:-build-fuzz}"
SECONDS_EACH="${2:-60}"
[ $# -ge 2 ] && shift 2 || shift $#
TARGETS="${*:-http_response url manifest png audio json shader command_line ereg save_text}"
JOBS="${JOBS:-2}"

command -v clang++ >/dev/null 2>&1 || { echo "run-fuzz: clang++ is needed (tools/install-deps.sh --fuzz)" >&2; exit 1; }
SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORB_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$SAN -fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="$SAN -fsanitize=fuzzer-no-link"
fi
cmake --build "$BUILD" -j "$JOBS" --target orb_fuzz

# Extra seeds: fixture files the tests and the game already use.
extra_seeds() {
  case "$1" in
    png) ls assets/images/feather.png assets/images/enemy_particle.png ;;
    audio) ls tests/native/audio/fixtures/*.ogg ;;
    manifest | json) ls manifest/*.json ;;
  esac
}

mkdir -p "$BUILD/crashes"
failed=""
for t in $TARGETS; do
  corpus="$BUILD/corpus/$t"
  mkdir -p "$corpus"
  cp -n tests/fuzz/seeds/"$t"/* "$corpus"/ 2>/dev/null || true
  for f in $(extra_seeds "$t"); do cp -n "$f" "$corpus"/; done
  echo "== fuzz_$t for ${SECONDS_EACH} s"
  if ! ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1" \
    "$BUILD/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$BUILD/crashes/$t-" "$corpus" >"$BUILD/fuzz-$t.log" 2>&1; then
    failed="$failed $t"
    tail -40 "$BUILD/fuzz-$t.log"
  else
    grep -E "stat::number_of_executed_units|cov:" "$BUILD/fuzz-$t.log" | tail -2
  fi
done
if [ -n "$failed" ]; then
  echo "run-fuzz: failed:$failed (inputs in $BUILD/crashes/)" >&2
  exit 1
fi
echo "run-fuzz: every target ran ${SECONDS_EACH} s without a failure"
