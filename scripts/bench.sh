#!/usr/bin/env bash
# Installs what is missing, builds, and runs the benchmarks named (default: all of them), one at a
# time; each one's whole output goes to build/bench-results/NAME.txt, and the summary it prints after the table is shown.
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
  binary=build/bin/${name%_bench}_bench
  [ -x "$binary" ] || { echo "no benchmark $binary" >&2; exit 2; }
  echo "== ${name%_bench}_bench"
  "$binary" >"$results/${name%_bench}.txt" 2>&1 || { echo "  failed: see $results/${name%_bench}.txt"; continue; }
  # The summary each one prints after Google Benchmark's table.
  awk '/^BM_/ { last = NR } { line[NR] = $0 } END { for (i = last + 1; i <= NR; ++i) print line[i] }' \
    "$results/${name%_bench}.txt"
done
