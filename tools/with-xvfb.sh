#!/bin/sh
# Runs a command with an X display for the programs that draw with GL or open
# windows: when DISPLAY is unset, a private Xvfb (with Mesa's software GL) is
# started for the command and stopped after it. Xvfb picks a free display
# number itself, so runs side by side never share one. It runs with -noreset:
# otherwise the server resets whenever its last client leaves, and a test that
# connects during that reset finds no display.
#   tools/with-xvfb.sh <command> [arguments...]
set -eu

XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
}
trap cleanup EXIT INT TERM

if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset +extension GLX \
    3>"$number" >"${TMPDIR:-/tmp}/orb-xvfb-$$.log" 2>&1 &
  XVFB_PID=$!
  i=0
  while [ ! -s "$number" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  n=$(tr -dc '0-9' <"$number")
  rm -f "$number"
  if [ -n "$n" ]; then export DISPLAY=":$n"; fi
fi
export LIBGL_ALWAYS_SOFTWARE=1

"$@"
