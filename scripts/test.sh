#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs every test: the Qt
# Test programs (headless, and under Xvfb where a real X server is needed), the
# tests of the pure code once more under ASan and UBSan, and a short run of
# every fuzz target under ASan and UBSan. Fails when a build fails. Prints the
# time of each part at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs=$(nproc)

timings=()
start=$SECONDS
took() {
    timings+=("$(printf '%-34s %5d s' "$1" $((SECONDS - start)))")
    start=$SECONDS
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMERIX_WERROR=ON
cmake --build build -j"$jobs"
took "build: program, tests, benchmarks"
# -noreset: the X server stays up between its clients, so a program that
# starts just as the last one ended finds it (a reset refuses connections)
(cd build && xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ctest --output-on-failure -j"$jobs")
took "tests (Xvfb)"

# the tests registered PURE, built with ASan and UBSan; nothing else is built here
cmake -S . -B build-asan -DLUMERIX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DLUMERIX_WERROR=ON
cmake --build build-asan -j"$jobs"
took "build: pure tests, ASan + UBSan"
(cd build-asan && ctest --output-on-failure -j"$jobs")
took "pure tests, ASan + UBSan"

cmake -S . -B build-fuzz -DLUMERIX_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMERIX_WERROR=ON
cmake --build build-fuzz -j"$jobs"
took "build: fuzz targets"
(cd build-fuzz && ctest --output-on-failure -j"$jobs")
took "fuzz runs"

echo "Time of each part:"
printf '  %s\n' "${timings[@]}"
