#!/bin/sh
# Runs every test with ctest. Tests that read rendered pixels use an X display:
# when none is set, a private Xvfb (with Mesa's software GL) is started for the
# run and stopped afterwards. Sound goes to OpenAL Soft's null output.
#   tools/run-tests.sh <build-dir> [jobs] [ctest arguments...]
set -eu
BUILD="${1:-build}"
JOBS="${2:-2}"
[ $# -ge 2 ] && shift 2 || shift $#

XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
}
trap cleanup EXIT INT TERM

if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp +extension GLX >/tmp/orb-xvfb-$n.log 2>&1 &
  XVFB_PID=$!
  i=0
  while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
  export DISPLAY=":$n"
fi
export LIBGL_ALWAYS_SOFTWARE=1
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

cd "$BUILD"
ctest --output-on-failure -j "$JOBS" "$@"
