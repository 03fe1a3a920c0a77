#!/usr/bin/env bash
# Installs the Debian packages Skybeam needs to build, test and play. Installs only
# what is missing; runs apt through sudo when not root.
set -euo pipefail

# `setup.sh web`: also the browser build's toolchain and libraries (scripts/setup-web.sh).
if [ "${1:-}" = web ]; then
  bash "$(dirname "$0")/setup.sh"
  exec bash "$(dirname "$0")/setup-web.sh"
fi

# `setup.sh curve`: only gnuplot, which `make curve` draws its picture with.
if [ "${1:-}" = curve ]; then
  packages=(gnuplot-nox)
else
packages=(
  build-essential g++ cmake ninja-build pkg-config ccache git
  libbullet-dev libsdl2-dev libglm-dev libpugixml-dev nlohmann-json3-dev libstb-dev
  libfmt-dev libepoxy-dev libgtest-dev libgmock-dev libbenchmark-dev
  libegl1 libgl1-mesa-dri libegl-mesa0 xvfb xauth
  # the clang build and the fuzzers: libclang-rt-14-dev carries libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
