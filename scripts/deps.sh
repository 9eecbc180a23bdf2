#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Used by ./run and ./test. As root it installs what is missing; otherwise it
# prints the exact apt-get line and exits non-zero.
set -euo pipefail

PACKAGES=(
  g++ cmake make pkg-config ninja-build
  libsdl2-dev libopengl-dev libgl1-mesa-dri libegl-dev libgles-dev libglm-dev
  nlohmann-json3-dev libsqlite3-dev sqlite3 libcurl4-openssl-dev libssl-dev
  libcpp-httplib-dev libpq-dev postgresql libstb-dev libkissfft-dev libgtest-dev libgmock-dev libbenchmark-dev libebur128-dev
  xvfb xauth libxtst-dev fonts-dejavu-core fonts-wqy-microhei ca-certificates xdg-utils
  clang libclang-rt-dev
  curl dpkg-dev lintian desktop-file-utils appstream
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
