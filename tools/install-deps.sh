#!/bin/sh
# Installs the Debian packages that building, testing and running the project need.
# Only what is missing is installed; apt-get update runs only when something must be.
#   tools/install-deps.sh          build, test and run dependencies
#   tools/install-deps.sh --tools  also what the asset generators in tools/ use
#   tools/install-deps.sh --fuzz   also clang's libFuzzer runtime (make fuzz)
set -eu

PACKAGES="
  cmake make ninja-build g++ lld pkg-config
  libsdl2-dev
  libepoxy-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  libcairo2-dev libpixman-1-dev
  libpng-dev
  libfreetype-dev libharfbuzz-dev libunibreak-dev libfontconfig-dev fontconfig fonts-dejavu-core
  libopenal-dev libopenal1 libsndfile1-dev
  libmbedtls-dev
  libpcre2-dev
  nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev valgrind
  xvfb xauth xfonts-base
  openssl python3 ca-certificates
  clang-format clang
"
# Optional: speeds up rebuilds. Installed when possible, never a reason to fail.
OPTIONAL_PACKAGES="ccache"
TOOL_PACKAGES="
  python3-pil python3-fonttools python3-cairo sox vorbis-tools
  fonts-league-spartan fonts-noto-cjk fonts-freefont-ttf fonts-spleen
"

FUZZ_PACKAGES="libclang-rt-dev"

if [ "${1:-}" = "--tools" ]; then
  PACKAGES="$PACKAGES $TOOL_PACKAGES"
fi
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES="$PACKAGES $FUZZ_PACKAGES"
fi

# One dpkg-query for every package: its answer lists the installed ones, and
# what it does not list is missing (a name it does not know at all counts as
# missing too).
installed_of() {
  # shellcheck disable=SC2086
  dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' $1 2>/dev/null | awk '$1 == "ii" { print $2 }'
}
missing_of() {
  have=" $(installed_of "$1" | tr '\n' ' ') "
  for p in $1; do
    case "$have" in *" $p "*) ;; *) printf ' %s' "$p" ;; esac
  done
}
missing=$(missing_of "$PACKAGES")
optional=$(missing_of "$OPTIONAL_PACKAGES")

if [ -z "$(echo "$missing" | tr -d ' ')" ] && [ -z "$(echo "$optional" | tr -d ' ')" ]; then
  echo "install-deps: all packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif [ -z "$(echo "$missing" | tr -d ' ')" ]; then
  # Only optional packages are missing: never ask for a password for them.
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    SUDO="sudo -n"
  else
    echo "install-deps: optional packages not installed (no root):$optional"
    exit 0
  fi
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "install-deps: missing packages:$missing" >&2
  echo "install-deps: run this script as root or install sudo" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if [ -n "$(echo "$missing" | tr -d ' ')" ]; then
  echo "install-deps: installing:$missing"
  $SUDO apt-get update -qq
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
if [ -n "$(echo "$optional" | tr -d ' ')" ]; then
  # Best effort: a package the archive lacks or a failed install only costs speed.
  [ -n "$(echo "$missing" | tr -d ' ')" ] || $SUDO apt-get update -qq || true
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -qq --no-install-recommends $optional ||
    echo "install-deps: optional packages not installed:$optional"
fi
echo "install-deps: done"
