#!/usr/bin/env bash
# Installs what is missing, builds, and runs the benchmarks named (default: all of them), one at a
# time; each one's whole output goes to build/bench-results/NAME.txt, and its summary is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
results=build/bench-results
mkdir -p "$results"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for binary in build/bin/*_bench; do names+=("$(basename "$binary" _bench)"); done
fi
for name in "${names[@]}"; do
  name=${name%_bench}
  binary=build/bin/${name}_bench
  [ -x "$binary" ] || { echo "no benchmark $binary" >&2; exit 2; }
  echo "== ${name}_bench"
  if ! "$binary" >"$results/$name.txt" 2>&1; then
    echo "  failed: see $results/$name.txt"
    continue
  fi
  # What it prints besides Google Benchmark's own header and rows of times.
  sed -e 's/\x1b\[[0-9;]*m//g' "$results/$name.txt" |
    awk '/^-+$/ { table = 1; next } !table { next } /^Benchmark +Time/ || /^BM_[^ ]*[^ :] +[0-9.]+ /{ next } 1'
done
