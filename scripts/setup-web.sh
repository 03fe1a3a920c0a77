#!/usr/bin/env bash
# The browser build's toolchain and libraries, on top of what setup.sh installs:
# Emscripten, Chromium, npm, gzip and brotli (the page's files are served precompressed)
# from Debian; Bullet, SDL2 and pugixml built from Debian's
# source packages with Emscripten into build/web-deps; puppeteer-core from npm into
# web/test/node_modules. Emscripten's own ports download at build time, so none is used.
# Every step is skipped when its result is already there.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
deps="$root/build/web-deps"
prefix="$deps/prefix"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

packages=(emscripten chromium dpkg-dev python3 gzip brotli)
command -v npm >/dev/null 2>&1 || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
updated=no
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup web: installing ${missing[*]}"
  "${SUDO[@]}" apt-get update -qq
  updated=yes
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Emscripten's tools run under node; Debian's node modules live outside node's default path.
export NODE_PATH=/usr/share/nodejs

# Source packages need a deb-src entry; add one mirroring the binary sources. Sets `src`.
fetch_source() {
  local name=$1
  if ! ls -d "$deps"/src/"$name"-*/ >/dev/null 2>&1; then
    if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
      echo "setup web: adding deb-src entries for Debian's source packages"
      if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
          "${SUDO[@]}" tee /etc/apt/sources.list.d/skybeam-deb-src.sources >/dev/null
      else
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
          "${SUDO[@]}" tee /etc/apt/sources.list.d/skybeam-deb-src.list >/dev/null
      fi
      updated=no
    fi
    if [ "$updated" = no ]; then "${SUDO[@]}" apt-get update -qq; updated=yes; fi
    mkdir -p "$deps/src"
    # apt's download user cannot write here; the warning about it says nothing useful.
    (cd "$deps/src" && apt-get source -qq "$name" 2>&1 >/dev/null | grep -v "unsandboxed as root" || true)
  fi
  src="$(ls -d "$deps"/src/"$name"-*/ | head -n1)"
}

# build_dep NAME STAMP TARGETS CMAKE-ARGS...: configures NAME's source with Emscripten and
# builds TARGETS ("install": everything, installed into the prefix).
build_dep() {
  local name=$1 stamp=$2 targets=$3; shift 3
  [ -e "$prefix/$stamp" ] && return 0
  fetch_source "$name"
  echo "setup web: building $name with Emscripten"
  local log="$deps/build-$name.log"
  emcmake cmake -S "$src" -B "$deps/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$log" 2>&1 || { tail -n 30 "$log"; exit 1; }
  # shellcheck disable=SC2086
  cmake --build "$deps/build-$name" -j "$JOBS" --target $targets >>"$log" 2>&1 || { tail -n 30 "$log"; exit 1; }
}

mkdir -p "$prefix/lib" "$prefix/include"
# Bullet: only the three libraries the engine links; its headers are read from the source.
build_dep bullet lib/libBulletDynamics.a "BulletDynamics BulletCollision LinearMath" \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DBUILD_SHARED_LIBS=OFF \
  -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
if [ ! -e "$prefix/lib/libBulletDynamics.a" ]; then
  find "$deps/build-bullet/src" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;
  ln -sfn "$src/src" "$prefix/include/bullet"
fi
build_dep libsdl2 lib/libSDL2.a install \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build_dep pugixml lib/libpugixml.a install -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF

# Header-only libraries come straight from Debian's -dev packages, without the rest of
# /usr/include (whose C library headers are not Emscripten's).
for h in glm nlohmann fmt stb; do
  [ -e "$prefix/include/$h" ] || ln -s "/usr/include/$h" "$prefix/include/$h"
done

# The browser test's driver, pinned by the committed lock file.
if [ ! -d "$root/web/test/node_modules/puppeteer-core" ]; then
  echo "setup web: installing puppeteer-core"
  (cd "$root/web/test" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
