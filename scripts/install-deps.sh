#!/usr/bin/env bash
# Installs every Debian package Cirrolux needs to build, test, fuzz and benchmark.
# Idempotent: packages already present are skipped by apt. Runs as root, or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-webengine-dev libqt6webenginecore6-bin libgl1-mesa-dev
  libcurl4-openssl-dev libssl-dev libpugixml-dev libcpp-httplib-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgif-dev libstb-dev libjpeg62-turbo-dev
  imagemagick gifsicle tinyproxy
  clang-14 libclang-rt-14-dev clang-format-14 lld ccache
  fonts-dejavu-core xvfb xauth xdotool
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
