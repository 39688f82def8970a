#!/usr/bin/env bash
# The library as its users get it: the shared build (libtravik.so) with the suites that run against it, the Debian
# packages (built, checked with lintian, installed), the consumer and the guide's tests built against the system
# install and run, travik-tour run from the package, the packages removed again, and the API reference.
# Needs root (or sudo) for the package installation. TRAVIK_SHARED_BUILD_DIR picks the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(realpath -m "${TRAVIK_SHARED_BUILD_DIR:-build-shared}")
jobs=$(nproc 2>/dev/null || echo 2)
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
packages=(libtravik0 libtravik-dev travik-demo)
step() { printf -- '--- %s\n' "$1"; }

step "shared build"
cmake -S . -B "$build_dir" -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DTRAVIK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j "$jobs"
soname=$(objdump -p "$build_dir/libtravik.so" | awk '/SONAME/ {print $2}')
[ "$soname" = "libtravik.so.0" ] || { echo "libtravik.so has SONAME '$soname'" >&2; exit 1; }

step "tests against libtravik.so"
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"

step "Debian packages"
rm -f "$build_dir"/*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
debs=()
for p in "${packages[@]}"; do
    debs+=("$build_dir/$(cd "$build_dir" && ls "${p}"_*.deb)")
done
for deb in "${debs[@]}"; do
    echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
done
# lintian exits non-zero on errors; its warnings are printed and allowed.
lintian --fail-on error "${debs[@]}"

step "install the packages"
if dpkg-query -W -f='${Status}\n' "${packages[@]}" 2>/dev/null | grep -q "install ok installed"; then
    echo "some of ${packages[*]} are installed already; remove them first" >&2
    exit 1
fi
remove_packages() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${packages[@]}" >/dev/null; }
trap remove_packages EXIT
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${debs[@]}" >/dev/null

step "the consumer against the system install: find_package and pkg-config"
work="$build_dir/system-install"
rm -rf "$work" && mkdir -p "$work"
cmake -S examples/consumer -B "$work/consumer" >/dev/null
cmake --build "$work/consumer" -j "$jobs" >/dev/null
"$work/consumer/travik-consumer"
# shellcheck disable=SC2046
c++ -std=c++20 -o "$work/travik-consumer-pc" examples/consumer/main.cpp $(pkg-config --cflags --libs travik)
"$work/travik-consumer-pc"
for program in "$work/consumer/travik-consumer" "$work/travik-consumer-pc"; do
    ldd "$program" | grep -Eq "libtravik.so.0 => /(usr/)?lib/" || { echo "$program does not use the system libtravik" >&2; exit 1; }
done

step "the guide's dialog and its tests against the system install"
cmake -S examples/guide -B "$work/guide" >/dev/null
cmake --build "$work/guide" -j "$jobs" >/dev/null
(cd "$work/guide" && ctest --output-on-failure)

step "travik-tour from the package"
/usr/bin/travik-demo --version
(cd "$work" && /usr/bin/travik-tour tour)
[ -s "$work/tour/tour.log" ] || { echo "travik-tour wrote no log" >&2; exit 1; }

step "remove the packages"
trap - EXIT
remove_packages
if [ -e /usr/bin/travik-tour ] || ldconfig -p | grep -q "libtravik.so.0 "; then
    echo "the packages left files behind" >&2
    exit 1
fi

step "API reference"
rm -rf build/doc
doxygen docs/Doxyfile
echo "reference in build/doc/html/index.html"
