#!/bin/sh
# Runs every test with ctest. Tests that read rendered pixels use an X display
# (tools/with-xvfb.sh starts a private Xvfb when none is set). Sound goes to
# OpenAL Soft's null output.
#
# In a sanitizer build, LeakSanitizer checks for leaks when a test program
# ends, from a thread of its own that stops the program's threads. That thread
# can itself crash, rarely, after the test passed ("Tracer caught signal 11",
# then "LeakSanitizer has encountered a fatal error", and the program exits
# with an error code): a fault of the checker, which says nothing of the code
# under test and never reached its check. A failed test runs once more, and
# that run decides, only when ctest saw it exit with an error code (no
# time-out, no signal, nothing that kept it from running) and its output shows
# that the test passed before the checker crashed: GoogleTest's
# "[  PASSED  ] 1 test." (or "N tests." for any count from 1) and the
# crash, with no failure beside them (no "[  FAILED  ]", no ": Failure"
# line, no sanitizer report, no uncaught exception). Only when every failed
# test failed that way are they run again; any other failure stands, and is
# never run again.
#   tools/run-tests.sh <build-dir> [jobs] [ctest arguments...]
set -eu
TOOLS=$(cd "$(dirname "$0")" && pwd)
BUILD="${1:-build}"
JOBS="${2:-2}"
[ $# -ge 2 ] && shift 2 || shift $#

export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
cd "$BUILD"

# What the last run printed (ctest's list of failed tests, each with how it
# failed) and its exit status, beside ctest's own log of each test's output.
OUTPUT=Testing/Temporary/RunTestsOutput.log
STATUS=Testing/Temporary/RunTestsStatus
mkdir -p Testing/Temporary

# Runs ctest with the given arguments, its output shown and kept in $OUTPUT,
# and sets status to ctest's exit status.
run_ctest() {
  rm -f "$STATUS"
  { "$TOOLS/with-xvfb.sh" ctest --output-on-failure -j "$JOBS" "$@" || echo "$?" >"$STATUS"; } | tee "$OUTPUT"
  status=0
  if [ -f "$STATUS" ]; then status=$(cat "$STATUS"); fi
}

# True when tests failed and each failed only by the leak checker's own crash
# after it passed. ctest's list at the end of its output names each failed
# test with how it failed ("Failed" is an error exit code; "Timeout",
# "SEGFAULT", "Subprocess aborted", "Not Run" and the like are not), and its
# log holds one section per test with the test's output.
only_checker_crashes() {
  [ -f "$OUTPUT" ] && [ -f Testing/Temporary/LastTest.log ] || return 1
  awk '
    FILENAME == ARGV[1] {
      if ($0 == "The following tests FAILED:") { listing = 1; failed = 0; split("", how); next }
      if (!listing) next
      if ($0 !~ /^\t *[0-9]+ - .+ \([^()]*\)$/) { listing = 0; next }
      line = $0
      sub(/^\t *[0-9]+ - /, "", line)
      match(line, / \([^()]*\)$/)
      name = substr(line, 1, RSTART - 1)
      how[name] = substr(line, RSTART + 2, RLENGTH - 3)
      order[++failed] = name
      next
    }
    /^[0-9]+\/[0-9]+ Testing: / {
      section = $0
      sub(/^[0-9]+\/[0-9]+ Testing: /, "", section)
      passed = 0; crash = 0; real = 0
      next
    }
    /^\[  PASSED  \] [1-9][0-9]* tests?\.$/ { passed = 1 }
    /LeakSanitizer has encountered a fatal error/ { crash = 1 }
    /ERROR: [A-Za-z]+Sanitizer|runtime error:|\[  FAILED  \]|: Failure|terminate called/ { real = 1 }
    /^Test Failed\.$/ { if (passed && crash && !real) crashed[section] = 1 }
    END {
      if (failed == 0) exit 1
      for (i = 1; i <= failed; i++)
        if (how[order[i]] != "Failed" || !(order[i] in crashed)) exit 1
      exit 0
    }
  ' "$OUTPUT" Testing/Temporary/LastTest.log
}

# A log left by an earlier run must not speak for this one.
rm -f Testing/Temporary/LastTest.log "$OUTPUT"
run_ctest "$@"
if [ "$status" -ne 0 ] && only_checker_crashes; then
  echo "run-tests: the failed tests above failed only by a crash of LeakSanitizer's own check after they passed; running them once more"
  run_ctest --rerun-failed "$@"
fi
exit "$status"
