#!/bin/sh
# Checks the layers' includes.
#
# 1. Each layer includes only itself and the layers below it:
#      runtime <- native <- hostkit <- stagekit <- orb <- game
#    (runtime may be used by all; orb and game do not reach past hostkit and
#    stagekit into native; game may use its generated "assets/..." headers).
#    So nothing under platform/ includes orb/ or game/, and the engine never
#    includes the game.
#
# 2. No library header is included above platform/native: nothing in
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

# The roots each layer may include from, as '#include "<root>/..."'.
allowed() {
  case "$1" in
    platform/runtime) echo 'runtime' ;;
    platform/native) echo 'runtime|native' ;;
    platform/hostkit) echo 'runtime|native|hostkit' ;;
    platform/stagekit) echo 'runtime|native|hostkit|stagekit' ;;
    orb) echo 'runtime|hostkit|stagekit|orb' ;;
    game) echo 'runtime|hostkit|stagekit|orb|game|assets' ;;
  esac
}
roots='runtime|native|hostkit|stagekit|orb|game|assets|tests|bench|support|scene'
status=0
for layer in platform/runtime platform/native platform/hostkit platform/stagekit orb game; do
  up=$(find "$layer" -name '*.h' -o -name '*.cpp' -o -name '*.hpp' | sort |
       xargs grep -nE "$(include_of "($roots)/")" 2>/dev/null |
       grep -vE ":[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($(allowed "$layer"))/" || true)
  if [ -n "$up" ]; then
    echo "check-layers: $layer includes a layer above it or beside it:" >&2
    echo "$up" | sed 's/^/  /' >&2
    status=1
  fi
done
[ "$status" -eq 0 ] || exit 1
echo "check-layers: every layer includes only itself and the layers below it"
