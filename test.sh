#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; ends with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
# CI builds with warnings as errors, so a warning cannot land.
build_options=()
[ "${CI:-}" = true ] && build_options=(-DPUPILBENCH_WERROR=ON)
bash scripts/build.sh build "${build_options[@]}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
if [ "${PUPILBENCH_FUZZ:-OFF}" = "ON" ]; then
  bash scripts/build.sh build-fuzz -DPUPILBENCH_FUZZ=ON -DPUPILBENCH_BENCH=OFF \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug
  ctest --test-dir build-fuzz --output-on-failure -L fuzz -j "$(nproc)"
fi
