#!/bin/sh
# Checks that no library header is included above platform/native: nothing in
# platform/hostkit, platform/stagekit, orb/ or game/, and no header of
# platform/runtime (its .cpp files may use their libraries), includes SDL,
# GL/epoxy, cairo, FreeType, HarfBuzz, OpenAL, libsndfile, mbed TLS, PCRE2,
# nlohmann JSON, libpng, fontconfig or libunibreak, directly or through a
# header of platform/native that includes one.
set -eu
cd "$(dirname "$0")/.."
libs='SDL[^"/>]*\.h|SDL2/|GL/|epoxy/|cairo[^"/>]*\.h|ft2build\.h|freetype/|hb[.-][^"/>]*\.h|harfbuzz/|AL/|sndfile\.h|mbedtls/|psa/|pcre2\.h|nlohmann/|png\.h|fontconfig/|linebreak\.h'
include_of() { printf '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](%s)' "$1"; }

# Headers of platform/native that bring a library header with them.
carriers=$(grep -rlE "$(include_of "$libs")" platform/native --include='*.h' | sed 's|^platform/||' || true)
pattern=$libs
for h in $carriers; do pattern="$pattern|$(printf '%s' "$h" | sed 's/[.]/\\./g')"; done

files=$( (find platform/hostkit platform/stagekit orb game -name '*.h' -o -name '*.cpp' -o -name '*.hpp'
          find platform/runtime -name '*.h') 2>/dev/null | sort)
bad=$(echo "$files" | xargs grep -nE "$(include_of "$pattern")" 2>/dev/null || true)
if [ -n "$bad" ]; then
  echo "check-layers: library headers included above platform/native:" >&2
  echo "$bad" | sed 's/^/  /' >&2
  exit 1
fi
echo "check-layers: no library header above platform/native"
