#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need; does nothing when all are present.
set -euo pipefail

packages=(
  # OpenGL, GLU, GLEW
  libgl-dev libgl1-mesa-dev libglu1-mesa-dev libglew-dev
  # fonts, images, string algorithms
  libfreetype-dev libpng-dev libboost-dev fonts-liberation2
  # windows
  qt6-base-dev libqt6opengl6-dev
  # movie writer backend
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  # build tools
  cmake ninja-build g++ clang libclang-rt-dev googletest libgtest-dev libgmock-dev libbenchmark-dev pkg-config
  # tests only
  xvfb xauth ffmpeg
  # the decimal-comma locale tests build de_DE with localedef from these sources
  locales
)

missing=()
for p in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
