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
#
# 3. Inside orb/, a file includes only files of its own unit and of the units
#    below it in tools/layers/orb-order.txt (bottom first). Every folder of orb/
#    that holds sources is in a unit. tools/layers/orb-back-includes.txt lists
#    the includes that still run up the order: each is allowed while it exists,
#    and one that no longer runs up must leave the list.
#
# Every quoted include names its file from a layer's root, so that these
# checks see it.
#
#   tools/check-layers.sh [root]   checks the tree at root (default: this one)
set -eu
cd "${1:-$(dirname "$0")/..}"
libs='SDL[^"/>]*\.h|SDL2/|GL/|epoxy/|cairo[^"/>]*\.h|ft2build\.h|freetype/|hb[.-][^"/>]*\.h|harfbuzz/|AL/|sndfile\.h|mbedtls/|psa/|pcre2\.h|nlohmann/|png\.h|fontconfig/|linebreak\.h'
include_of() { printf '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](%s)' "$1"; }

# Headers of platform/native that bring a library header with them.
carriers=$(grep -rlE "$(include_of "$libs")" platform/native --include='*.h' | sed 's|^platform/||' || true)
pattern=$libs
for h in $carriers; do pattern="$pattern|$(printf '%s' "$h" | sed 's/[.]/\\./g')"; done

files=$( (find platform/hostkit platform/stagekit orb game -name '*.h' -o -name '*.cpp' -o -name '*.hpp'
          find platform/runtime -name '*.h') 2>/dev/null | sort)
bad=$(echo "$files" | xargs grep -HnE "$(include_of "$pattern")" 2>/dev/null || true)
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
       xargs grep -HnE "$(include_of "($roots)/")" 2>/dev/null |
       grep -vE ":[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($(allowed "$layer"))/" || true)
  if [ -n "$up" ]; then
    echo "check-layers: $layer includes a layer above it or beside it:" >&2
    echo "$up" | sed 's/^/  /' >&2
    status=1
  fi
done
# A quoted include names its file from a root ("orb/util/OrbPool.h"): one
# relative to the including file would slip past every check here.
loose=$(find platform orb game -name '*.h' -o -name '*.cpp' -o -name '*.hpp' 2>/dev/null | sort |
        xargs grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' 2>/dev/null |
        grep -vE ":[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*\"($roots)/" || true)
if [ -n "$loose" ]; then
  echo "check-layers: includes that do not name their file from a layer's root ($roots):" >&2
  echo "$loose" | sed 's/^/  /' >&2
  status=1
fi
[ "$status" -eq 0 ] || exit 1
echo "check-layers: every layer includes only itself and the layers below it"

# The units of orb/ in order, read by one awk program from tagged lines:
# O an order line, B a listed back include, F a source file, I an include.
order=tools/layers/orb-order.txt
listed=tools/layers/orb-back-includes.txt
[ -f "$listed" ] || listed=/dev/null
sources=$(find orb -name '*.h' -o -name '*.cpp' -o -name '*.hpp' -o -name '*.inl' | sort)
{ sed 's/^/O /' "$order"
  sed 's/^/B /' "$listed"
  echo "$sources" | sed 's/^/F /'
  echo "$sources" | xargs grep -HnE "$(include_of 'orb/')" 2>/dev/null |
    sed -E 's/^([^:]*):([0-9]+):[^"<]*[<"]([^">]*).*/I \1 \2 \3/' || true
} | awk -v order="$order" -v listed="$listed" '
function unit_of(path,   stem, dir) {
  if (path in member) return member[path]
  stem = path; sub(/\.[a-z]+$/, "", stem)
  if (stem in member) return member[stem]
  dir = path; sub(/[^\/]*$/, "", dir)
  if (dir in member) return member[dir]
  return ""
}
function fail(text) { report = report "  " text "\n" }
{ tag = $1; sub(/^[^ ]* ?/, ""); sub(/#.*/, ""); line = $0 }
tag == "O" {
  n = split(line, w, /[ \t]+/); first = 1; while (first <= n && w[first] == "") first++
  if (first > n) next
  units++; name[units] = w[first]
  if (w[first] ~ /:$/) { sub(/:$/, "", name[units]); first++ }
  for (i = first; i <= n; i++) if (w[i] != "") {
    if (w[i] in member) fail(order ": " w[i] " is in two units")
    member[w[i]] = units; used[w[i]] = 0
  }
  next
}
tag == "B" { split(line, w, /[ \t]+/); if (w[1] != "") { allowed[w[1] " " w[2]] = 1 }; next }
tag == "F" {
  u = unit_of(line)
  dir = line; sub(/[^\/]*$/, "", dir)
  if (u == "") { if (!(dir in told)) fail(line ": in no unit of " order " (nor is its folder " dir ")"); told[dir] = 1; next }
  stem = line; sub(/\.[a-z]+$/, "", stem)
  used[line] = used[stem] = used[dir] = 1
  next
}
tag == "I" {
  split(line, w, " "); from = unit_of(w[1]); to = unit_of(w[3])
  if (from == "" || to == "" || to <= from) next
  if ((w[1] " " w[3]) in allowed) { seen[w[1] " " w[3]] = 1; next }
  fail(w[1] ":" w[2] ": includes " w[3] ": unit " name[from] " (" from ") is below unit " name[to] " (" to ")")
}
END {
  for (m in used) if (!used[m]) fail(order ": " m " names no source file")
  for (e in allowed) if (!(e in seen)) fail(listed ": " e " no longer runs up the order: take it off the list")
  if (report == "") {
    left = 0; for (e in allowed) left++
    printf "check-layers: every file of orb/ includes only its own unit and the units below it"
    if (left) printf " (%d listed in %s still run up)", left, listed
    print ""
    exit 0
  }
  printf "check-layers: orb/ breaks the order of %s (a file includes only its own unit and the units listed before it):\n%s", order, report > "/dev/stderr"
  exit 1
}' || exit 1
