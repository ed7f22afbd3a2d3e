#!/usr/bin/env bash
# Configures and builds one variant: build.sh [DIR] [extra cmake arguments...]
# TESSOMAR_BUILD_TARGET=name builds that target only (the default is everything).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)" ${TESSOMAR_BUILD_TARGET:+--target "$TESSOMAR_BUILD_TARGET"}
