#!/bin/sh
# Compiles the project's C++ with clang as well as GCC, so that it stays
# portable. Nothing is linked or kept: clang only checks the code.
#   tools/check-clang.sh --headers        every header of platform/, orb/ and
#                                         game/ in one translation unit (a few
#                                         seconds; part of make test)
#   tools/check-clang.sh <build-dir> [jobs]  every source file of the build, with
#                                         its own flags from compile_commands.json
# Without clang++ (or $CLANG) the check is skipped, except under CI=true, where
# a missing compiler fails: a skip there would pass a check that never ran.
set -eu
cd "$(dirname "$0")/.."
CLANG="${CLANG:-clang++}"
if ! command -v "$CLANG" >/dev/null 2>&1; then
  if [ "${CI:-}" = "true" ]; then
    echo "check-clang: $CLANG not found, and under CI=true the clang check cannot be skipped (install it: tools/install-deps.sh)" >&2
    exit 1
  fi
  echo "check-clang: $CLANG not found; skipping the clang check" >&2
  exit 0
fi

if [ "${1:-}" = "--headers" ]; then
  tu=$(mktemp --suffix=.cpp)
  trap 'rm -f "$tu"' EXIT
  # Headers under platform/ are included as the code includes them ("runtime/...").
  find platform orb game -name '*.h' | sort | sed -e 's|^platform/||' -e 's|^\(.*\)$|#include "\1"|' >"$tu"
  # shellcheck disable=SC2046
  "$CLANG" -std=c++20 -fsyntax-only -fsized-deallocation -Wall -Wextra -Werror -Iplatform -I. \
    $(pkg-config --cflags sdl2 cairo freetype2 harfbuzz epoxy openal sndfile libpng 2>/dev/null) "$tu"
  echo "check-clang: every header compiles with $CLANG"
  exit 0
fi

BUILD="${1:-build}"
JOBS="${2:-2}"
[ -f "$BUILD/compile_commands.json" ] || { echo "check-clang: no $BUILD/compile_commands.json (configure first)" >&2; exit 1; }
exec python3 - "$BUILD/compile_commands.json" "$JOBS" "$CLANG" <<'PY'
import concurrent.futures, json, shlex, subprocess, sys

commands, jobs, clang = json.load(open(sys.argv[1])), int(sys.argv[2]), sys.argv[3]


def check(entry):
    args = shlex.split(entry["command"])
    out = [clang]
    skip = False
    for a in args[1:]:
        if skip:
            skip = False
            continue
        if a in ("-o", "-include"):
            # The output, and gcc's precompiled header (cmake/OrbPch.cmake):
            # each file is checked on its own, with only what it includes.
            skip = True
            continue
        if a in ("-c", "-Winvalid-pch"):
            continue
        out.append(a)
    # The compiler may be behind a launcher (ccache): the real one is the first "c++"-like word.
    while len(out) > 1 and not out[1].startswith("-") and out[1] != entry["file"]:
        out.pop(1)
    # Sized deallocation is standard C++ (gcc has it on); clang before 19
    # wants it asked for.
    out += ["-fsyntax-only", "-fsized-deallocation"]
    r = subprocess.run(out, cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], r.returncode, r.stderr


sources = [e for e in commands if e["file"].endswith((".cpp", ".cc"))]
failed = 0
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for name, rc, err in pool.map(check, sources):
        if rc != 0:
            failed += 1
            sys.stderr.write("check-clang: %s\n%s\n" % (name, err))
print("check-clang: %d of %d source files compile with %s" % (len(sources) - failed, len(sources), clang))
sys.exit(1 if failed else 0)
PY
