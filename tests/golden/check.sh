#!/usr/bin/env bash
# The golden master: every request table run through steamcalc-cli --batch
# must give exactly the recorded output, byte for byte.
# usage: check.sh STEAMCALC_CLI WORK_DIR
set -uo pipefail
cli="$1"; work="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$work"
status=0
for table in point:C comma:ru_RU.UTF-8; do
  name="${table%%:*}"; locale="${table#*:}"
  "$cli" --batch "$here/requests_$name.csv" --locale "$locale" --jobs 2 >"$work/results_$name.csv"
  rc=$?
  if [ "$rc" -ne 0 ] && [ "$rc" -ne 1 ]; then
    echo "steamcalc-cli --batch requests_$name.csv exited with $rc"; status=1; continue
  fi
  if ! cmp -s "$here/expected_$name.csv" "$work/results_$name.csv"; then
    echo "results_$name.csv differs from expected_$name.csv in $(diff "$here/expected_$name.csv" "$work/results_$name.csv" | grep -c '^>') rows; the first ones:"
    diff "$here/expected_$name.csv" "$work/results_$name.csv" | head -n 20
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "golden master: every row as recorded"
exit "$status"
