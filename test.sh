#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; ends with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
if [ "${PUPILBENCH_FUZZ:-OFF}" = "ON" ]; then
  bash scripts/build.sh build-fuzz -DPUPILBENCH_FUZZ=ON -DPUPILBENCH_BENCH=OFF \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug
  ctest --test-dir build-fuzz --output-on-failure -L fuzz
fi
