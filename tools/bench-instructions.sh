#!/bin/sh
# The engine's work per sprite in the bunnymark's unrendered scene, counted
# by callgrind instead of timed, so the figures are the same on any machine:
# instructions executed and cache lines read per sprite and frame, over the
# measured frames only (bench/scene/BunnymarkInstructions.cpp warms the scene
# up first). The caches are simulated: 32 KB, 8-way L1 and 1 MB, 16-way last
# level, 64-byte lines. Prints one line
#   instructions_per_sprite=N update=N draw=N batch=N lines_read=N
# where instructions_per_sprite is update + draw + batch (instructions per
# sprite and frame in each part) and lines_read the lines the three parts
# read into the L1 data cache per sprite and frame (its read misses).
#   tools/bench-instructions.sh [build] [sprites] [frames]
set -eu
BUILD="${1:-build}"
SPRITES="${2:-10000}"
FRAMES="${3:-6}"
PROGRAM="$BUILD/bench/bunnymark_instructions"

if ! command -v valgrind >/dev/null 2>&1; then
  echo "bench-instructions: valgrind is not installed (tools/install-deps.sh installs it)" >&2
  exit 1
fi
if [ ! -x "$PROGRAM" ]; then
  echo "bench-instructions: $PROGRAM is not built (it needs valgrind's callgrind.h)" >&2
  exit 1
fi

OUT=$(mktemp -d "${TMPDIR:-/tmp}/orb-instructions.XXXXXX")
trap 'rm -rf "$OUT"' EXIT INT TERM

# No sound card and no window are needed; the scene never reaches either.
if ! ALSOFT_DRIVERS=null SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  valgrind --tool=callgrind --instr-atstart=no --cache-sim=yes \
  --I1=32768,8,64 --D1=32768,8,64 --LL=1048576,16,64 \
  --callgrind-out-file="$OUT/counts" \
  "$PROGRAM" --sprites="$SPRITES" --frames="$FRAMES" >"$OUT/program.txt" 2>"$OUT/valgrind.txt"; then
  cat "$OUT/valgrind.txt" "$OUT/program.txt" >&2
  echo "bench-instructions: the scene failed under callgrind" >&2
  exit 1
fi

# Each part of each measured frame left one dump, named by its trigger; its
# summary line holds the part's events in the order of its events line.
awk -v sprites="$SPRITES" -v frames="$FRAMES" '
  /^desc: Trigger: Client Request: / { part = $NF; next }
  /^events: / { for (i = 2; i <= NF; ++i) column[$i] = i; next }
  /^summary: / && part != "" {
    ir[part] += $(column["Ir"]); lines[part] += $(column["D1mr"]); dumps[part]++; part = ""
  }
  END {
    per = sprites * frames
    if (dumps["update"] != frames || dumps["draw"] != frames || dumps["batch"] != frames) {
      printf "bench-instructions: expected %d dumps of each part, got update %d, draw %d, batch %d\n",
        frames, dumps["update"], dumps["draw"], dumps["batch"] > "/dev/stderr"
      exit 1
    }
    u = ir["update"] / per; d = ir["draw"] / per; b = ir["batch"] / per
    l = (lines["update"] + lines["draw"] + lines["batch"]) / per
    printf "instructions_per_sprite=%.0f update=%.0f draw=%.0f batch=%.1f lines_read=%.1f\n", u + d + b, u, d, b, l
  }' "$OUT"/counts.*

allocations=$(sed -n 's/.*allocations=\([0-9]*\).*/\1/p' "$OUT/program.txt")
if [ "${allocations:-0}" != 0 ]; then
  echo "bench-instructions: the measured frames took $allocations allocations from the heap" >&2
fi
