#!/bin/sh
# Runs every benchmark program in the build's bench/ folder.
set -eu
BUILD="${1:-build}"
found=0
for b in "$BUILD"/bench/*_bench; do
  [ -x "$b" ] || continue
  found=1
  echo "== $b"
  "$b"
done
[ $found -eq 1 ] || echo "no benchmarks built"
