#!/usr/bin/env bash
# Installs what is missing, builds, and runs the demonstration: travik-demo in a real window when a display is
# there, otherwise travik-tour on the headless backend, which writes screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
build_dir=${TRAVIK_BUILD_DIR:-build}
if [ ! -x "$build_dir/demo/travik-demo" ]; then
    echo "The demonstration is not built yet." >&2
    exit 1
fi
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    echo "Running travik-demo on display $DISPLAY."
    exec "$build_dir/demo/travik-demo"
fi
out=$(pwd)/travik-tour
echo "No display: running travik-tour on the headless backend."
"$build_dir/demo/travik-tour" "$out"
echo "Screenshots and log: $out"
