#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, headless, x11, e2e, fuzz).
# TRAVIK_BUILD_DIR picks the build folder; extra arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh "$@"
build_dir=${TRAVIK_BUILD_DIR:-build}
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
