#!/usr/bin/env bash
# Instructions per batch row, by medium and combination (Valgrind callgrind,
# which counts the same on a busy machine as on an idle one):
#   bench/batch_instructions.sh BUILD_DIR [ROWS_PER_KIND] [CLI] [FORMAT]
# Generates ROWS_PER_KIND rows (default 1,000) of each of the twelve medium
# and combination pairs with batch_gen, and runs
#   CLI --batch <rows of one kind> --locale C --jobs 1 --format FORMAT
# under callgrind for each kind, and once for the header alone. A row's cost
# is (instructions of the kind's run - instructions of the header's run) /
# rows: the program's start-up and the threads' set-up are left out. CLI
# defaults to BUILD_DIR/cli/steamcalc-cli (give another build's program to
# compare it on the same rows), FORMAT to csv.
set -euo pipefail
build=${1:?usage: bench/batch_instructions.sh BUILD_DIR [ROWS_PER_KIND] [CLI] [FORMAT]}
per_kind=${2:-1000}
cli=${3:-$build/cli/steamcalc-cli}
format=${4:-csv}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$build/bench/batch_gen" $((12 * per_kind)) > "$tmp/all.csv"
header=$(head -n 1 "$tmp/all.csv")
echo "$header" > "$tmp/header.csv"
kinds=(superheated,PT superheated,Ph superheated,Th water,PT water,Ph water,Th
       saturated,P saturated,T saturated,PX saturated,TX saturated,Ph saturated,Th)
for kind in "${kinds[@]}"; do
  { echo "$header"; grep "^$kind," "$tmp/all.csv"; } > "$tmp/${kind/,/_}.csv"
done

# Instructions of one batch run (every thread's).
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.out" \
    "$cli" --batch "$1" --locale C --jobs 1 --format "$format" > /dev/null 2> "$tmp/cg.err" || true
  grep -h '^summary:' "$tmp"/cg.out* | awk '{ n += $2 } END { print n }'
  rm -f "$tmp"/cg.out*
}

base=$(instructions "$tmp/header.csv")
printf '%-16s %12s\n' "rows" "instr/row"
total=0
for kind in "${kinds[@]}"; do
  n=$(instructions "$tmp/${kind/,/_}.csv")
  per=$(( (n - base) / per_kind ))
  total=$((total + n - base))
  printf '%-16s %12d\n' "$kind" "$per"
done
printf '%-16s %12d\n' "mixed (mean)" $((total / (12 * per_kind)))
