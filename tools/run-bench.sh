#!/bin/sh
# Runs every benchmark program in the build's bench/ folder. The frame
# benchmark draws with GL, so the programs run with an X display
# (tools/with-xvfb.sh starts a private Xvfb when none is set).
set -eu
TOOLS=$(cd "$(dirname "$0")" && pwd)
BUILD="${1:-build}"

if [ "${ORB_BENCH_INNER:-}" != 1 ]; then
  ORB_BENCH_INNER=1 exec "$TOOLS/with-xvfb.sh" "$0" "$BUILD"
fi

found=0
for b in "$BUILD"/bench/*_bench; do
  [ -x "$b" ] || continue
  found=1
  echo "== $b"
  "$b"
done
[ $found -eq 1 ] || echo "no benchmarks built"
