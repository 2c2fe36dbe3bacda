#!/bin/sh
# Runs every test with ctest. Tests that read rendered pixels use an X display
# (tools/with-xvfb.sh starts a private Xvfb when none is set). Sound goes to
# OpenAL Soft's null output.
#
# In a sanitizer build, LeakSanitizer checks for leaks when a test program
# ends, from a thread of its own that stops the program's threads. That thread
# can itself crash, rarely, after the test passed ("Tracer caught signal 11",
# then "LeakSanitizer has encountered a fatal error"): a fault of the checker,
# which says nothing of the code under test and never reached its check.
# When that is the only way the failed tests failed, they run once more, and
# that run decides. A failed test with any real report or a failed assertion
# is never run again, and neither is anything else that failed.
#   tools/run-tests.sh <build-dir> [jobs] [ctest arguments...]
set -eu
TOOLS=$(cd "$(dirname "$0")" && pwd)
BUILD="${1:-build}"
JOBS="${2:-2}"
[ $# -ge 2 ] && shift 2 || shift $#

export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
cd "$BUILD"

# True when tests failed and each failed only by the leak checker's own crash,
# as the last run's log (one section per test) shows.
only_checker_crashes() {
  [ -f Testing/Temporary/LastTest.log ] || return 1
  awk '
    /^[0-9]+\/[0-9]+ Testing: / { crash = 0; real = 0 }
    /LeakSanitizer has encountered a fatal error/ { crash = 1 }
    /ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)|runtime error:|\[  FAILED  \]/ { real = 1 }
    /^Test Failed\.$/ { failed++; if (crash && !real) crashes++ }
    END { exit !(failed > 0 && crashes == failed) }
  ' Testing/Temporary/LastTest.log
}

# A log left by an earlier run must not speak for this one.
rm -f Testing/Temporary/LastTest.log
status=0
"$TOOLS/with-xvfb.sh" ctest --output-on-failure -j "$JOBS" "$@" || status=$?
if [ "$status" -ne 0 ] && only_checker_crashes; then
  echo "run-tests: the failed tests above failed only by a crash of LeakSanitizer's own check; running them once more"
  status=0
  "$TOOLS/with-xvfb.sh" ctest --output-on-failure -j "$JOBS" --rerun-failed "$@" || status=$?
fi
exit "$status"
