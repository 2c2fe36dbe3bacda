#!/bin/sh
# Runs the benchmark programs in the build's bench/ folder: all of them, or
# those whose names match the pattern given second (a shell pattern such as
# "bunnymark*"). The frame, bunnymark, game scene and start-up benchmarks draw
# with GL into real windows, so the programs run with an X display
# (tools/with-xvfb.sh starts a private Xvfb when none is set). Arguments in
# ORB_BENCH_ARGS go to every program (e.g. --benchmark_repetitions=3).
#   tools/run-bench.sh [build] [pattern]
set -eu
TOOLS=$(cd "$(dirname "$0")" && pwd)
BUILD="${1:-build}"
PATTERN="${2:-*}"

if [ "${ORB_BENCH_INNER:-}" != 1 ]; then
  ORB_BENCH_INNER=1 exec "$TOOLS/with-xvfb.sh" "$0" "$BUILD" "$PATTERN"
fi

found=0
for b in "$BUILD"/bench/*_bench; do
  [ -x "$b" ] || continue
  case "$(basename "$b")" in
    $PATTERN) ;;
    *) continue ;;
  esac
  found=1
  echo "== $b"
  # shellcheck disable=SC2086
  "$b" ${ORB_BENCH_ARGS:-}
done
[ $found -eq 1 ] || echo "no benchmarks built"
