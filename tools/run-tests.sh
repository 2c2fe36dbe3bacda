#!/bin/sh
# Runs every test with ctest. Tests that read rendered pixels use an X display
# (tools/with-xvfb.sh starts a private Xvfb when none is set). Sound goes to
# OpenAL Soft's null output.
#   tools/run-tests.sh <build-dir> [jobs] [ctest arguments...]
set -eu
TOOLS=$(cd "$(dirname "$0")" && pwd)
BUILD="${1:-build}"
JOBS="${2:-2}"
[ $# -ge 2 ] && shift 2 || shift $#

export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
cd "$BUILD"
"$TOOLS/with-xvfb.sh" ctest --output-on-failure -j "$JOBS" "$@"
