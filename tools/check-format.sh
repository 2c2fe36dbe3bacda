#!/usr/bin/env bash
# Checks (or, with --fix, applies) the house formatting of every C++ file that
# git tracks or would track (new files too),
# with clang-format and the project's .clang-format.
#   tools/check-format.sh          lists unformatted files, fails if any
#   tools/check-format.sh --fix    reformats them in place
# Without clang-format the check is skipped, except under CI=true, where a
# missing tool fails: a skip there would pass a check that never ran.
# Files go to clang-format in batches of many, a few batches at a time: one
# process per file spends most of its time starting up.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  if [ "${CI:-}" = "true" ]; then
    echo "check-format: clang-format not found, and under CI=true the format check cannot be skipped (install it: tools/install-deps.sh)" >&2
    exit 1
  fi
  echo "check-format: clang-format not found; skipping the format check" >&2
  exit 0
fi
BATCH=200
PROCS=${FORMAT_JOBS:-4}
list=$(mktemp)
report=$(mktemp)
trap 'rm -f "$list" "$report"' EXIT
# Every file that exists (a tracked file may be deleted in the worktree),
# NUL-separated for xargs.
if git rev-parse --git-dir >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard '*.h' '*.cpp'
else
  find platform orb game tests bench tools \( -name '*.h' -o -name '*.cpp' \) -print0
fi | while IFS= read -r -d '' f; do
  if [ -f "$f" ]; then printf '%s\0' "$f"; fi
done >"$list"
if [ ! -s "$list" ]; then
  echo "check-format: no C++ files found" >&2
  exit 0
fi
if [ "${1:-}" = "--fix" ]; then
  xargs -0 -n "$BATCH" -P "$PROCS" clang-format -i <"$list"
  exit 0
fi
# --dry-run -Werror reports every unformatted spot as "file:line:col: error:";
# a batch's status is not enough, because it stops nothing and names no file.
set +e
xargs -0 -n "$BATCH" -P "$PROCS" clang-format --dry-run -Werror --ferror-limit=1 <"$list" 2>"$report"
status=$?
set -e
bad=$(sed -n 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: error: .*/\1/p' "$report" | sort -u)
if [ -n "$bad" ]; then
  echo "check-format: these files are not formatted (run 'make format'):" >&2
  echo "$bad" | sed 's/^/  /' >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "check-format: clang-format failed:" >&2
  cat "$report" >&2
  exit 1
fi
echo "check-format: all files formatted"
