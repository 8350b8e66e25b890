#!/usr/bin/env bash
# The correlations of several commits compiled to WebAssembly (Emscripten, the
# page's flags) and timed under Node, one after another, each run RUNS times.
# usage: bench/correlations_wasm_before_after.sh [RUNS] [COMMIT...]
# (default: 3 runs of 93bc04f, the build before the exactly rounded exp, log
# and pow, and of the working tree). Needs emscripten and nodejs
# (scripts/common.sh's web packages).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-3}"
shift || true
commits=("$@")
[ ${#commits[@]} -gt 0 ] || commits=(93bc04f worktree)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/steamcalc-emscripten"
fi
for c in "${commits[@]}"; do
  mkdir -p "$work/$c/correlations"
  if [ "$c" = worktree ]; then
    cp "$root"/correlations/*.h "$root"/correlations/*.cpp "$work/$c/correlations/"
  else
    git -C "$root" archive "$c" correlations | tar -x -C "$work/$c"
  fi
  em++ -std=c++20 -O3 -ffp-contract=off -fwasm-exceptions -I"$work/$c" \
    "$work/$c"/correlations/*.cpp "$root/bench/correlations_wasm_driver.cpp" -o "$work/$c.js" \
    -sENVIRONMENT=node -sFILESYSTEM=0 -sSINGLE_FILE=1
done
for ((i = 1; i <= runs; ++i)); do
  echo "run $i, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  for c in "${commits[@]}"; do echo "  $c: $(node "$work/$c.js")"; done
done
