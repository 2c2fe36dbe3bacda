#!/bin/sh
# Checks the unity groups of a build (cmake/OrbUnity.cmake): no file of a
# group names what a file before it in the group keeps to itself at file
# scope (an unnamed namespace's or a static name, a using-declaration, a
# macro), since in one translation unit the later file would see it. The
# groups are made to avoid that at configure time; this reads the unity files
# CMake wrote and the sources as they are now, so a helper added since the
# last configure is caught too. A build without groups (ORB_UNITY=OFF) passes.
#   tools/check-unity.sh [build-dir]
set -eu
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
exec python3 tools/unity/file_locals.py --groups "$BUILD"
