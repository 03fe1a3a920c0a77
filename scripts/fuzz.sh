#!/usr/bin/env bash
# Runs the libFuzzer harnesses of the fuzz build (build/fuzz). Each harness first replays
# its regression inputs (fuzz/regressions/<harness>/, every one must pass), then fuzzes
# for SECONDS seconds, starting from the shipped data, its seeds, the regression inputs and
# what earlier runs kept (build/fuzz/corpus/<harness>/). A crash, a hang (an input running
# longer than 60 s) or a leak leaves its input in build/fuzz/findings/ and fails the run.
#   scripts/fuzz.sh SECONDS [HARNESS...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=(scene template layout language prefs replay lifecycle)

declare -A seeds=(
  [scene]=assets/scenes [template]=assets/templates [layout]=assets/scenes
  [language]=assets/languages [prefs]=fuzz/seeds/prefs [replay]=fuzz/seeds/replay
  [lifecycle]=fuzz/seeds/lifecycle
)
mkdir -p build/fuzz/findings
failed=()
for h in "${harnesses[@]}"; do
  bin=build/fuzz/fuzz/fuzz_$h
  regressions=fuzz/regressions/$h
  corpus=build/fuzz/corpus/$h
  mkdir -p "$corpus"
  log=build/fuzz/findings/$h.log
  # The sanitizers make a whole level take seconds: a hang is a minute.
  opts=(-timeout=60 -rss_limit_mb=2048 -artifact_prefix=build/fuzz/findings/$h-)
  [ "$h" != language ] && [ "$h" != replay ] && [ "$h" != lifecycle ] && opts+=(-dict=fuzz/json.dict)
  if compgen -G "$regressions/*" >/dev/null && ! "$bin" "${opts[@]}" "$regressions"/* >"$log" 2>&1; then
    echo "fuzz $h: a regression input fails (see $log)"
    failed+=("$h")
    continue
  fi
  # New inputs stay below 64 KB so that mutations stay quick; the seeds run whole once.
  if "$bin" "${opts[@]}" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
      "$corpus" "${seeds[$h]}" "$regressions" >>"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo "?")
    echo "fuzz $h: ${seconds}s, $runs runs, no fault"
  else
    echo "fuzz $h: FAULT (see $log and build/fuzz/findings/$h-*)"
    failed+=("$h")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: faults in ${failed[*]}"; exit 1; }
