#!/usr/bin/env bash
# Set-up, build and run for the Kestrova suite.
#   ./setup.sh run    installs what is missing, builds, starts dorvin
#   ./setup.sh test   installs what is missing, builds, runs every test
#   ./setup.sh build  installs what is missing and builds
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build="$top/build"

packages=(g++ cmake ninja-build pkg-config libgtest-dev libbenchmark-dev ccache
  qt6-base-dev qt6-svg-dev qt6-webengine-dev fonts-liberation2
  unixodbc unixodbc-dev odbcinst libsqliteodbc
  libhunspell-dev hunspell-en-us libgsf-1-dev
  libfreexl-dev libxlsxwriter-dev zlib1g-dev libwps-dev librevenge-dev libshp-dev libxml2-dev
  xvfb xauth poppler-utils dbus-daemon emf2svg libwmf-bin)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  local launcher=()
  if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
  fi
  cmake --build "$build" -j "$(nproc)"
}

cmd=${1:-test}
install_missing
configure_and_build
case "$cmd" in
  build) ;;
  test)
    export QT_QPA_PLATFORM=offscreen
    cd "$build" && ctest --output-on-failure -j "$(nproc)" ;;
  run)
    shift || true
    exec "$build/kestrova/dorvin" "$@" ;;
  *) echo "usage: $0 run|test|build" >&2; exit 2 ;;
esac
