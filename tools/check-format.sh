#!/bin/sh
# Checks (or, with --fix, applies) the house formatting of every C++ file that
# git tracks or would track (new files too),
# with clang-format and the project's .clang-format.
#   tools/check-format.sh          lists unformatted files, fails if any
#   tools/check-format.sh --fix    reformats them in place
set -eu
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "check-format: clang-format not found; skipping the format check" >&2
  exit 0
fi
files=$(git ls-files --cached --others --exclude-standard '*.h' '*.cpp' 2>/dev/null || find platform orb game tests bench tools -name '*.h' -o -name '*.cpp')
if [ "${1:-}" = "--fix" ]; then
  echo "$files" | xargs clang-format -i
  exit 0
fi
bad=""
for f in $files; do
  [ -f "$f" ] || continue
  if ! clang-format "$f" | cmp -s - "$f"; then bad="$bad $f"; fi
done
if [ -n "$bad" ]; then
  echo "check-format: these files are not formatted (run 'make format'):" >&2
  for f in $bad; do echo "  $f" >&2; done
  exit 1
fi
echo "check-format: all files formatted"
