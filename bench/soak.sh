#!/bin/bash
# Release soak: the built-in player plays LEVELS levels headless in one process (a fresh
# data folder, so from level 1 on), and the resident memory is read as each level ends.
# Passes when the resident size after the last level is within LIMIT_KB of the size
# after level 100: a game left running must not creep up level after level.
#
#   bench/soak.sh [LEVELS] [LIMIT_KB]      (defaults: 1000 levels, 1024 KB)
#
# Run from the worktree root after `cmake --build --preset release`. Set SKYBEAM to use
# another binary, SOAK_LOG to keep the per-level figures ("level rss_kb" lines),
# SOAK_REFERENCE to measure from another level than 100.
# Takes a few seconds of wall time per level (about an hour for 1000 on a busy machine).
set -euo pipefail

levels=${1:-1000}
limit_kb=${2:-1024}
bin=${SKYBEAM:-build/release/app/skybeam}
reference=${SOAK_REFERENCE:-100}  # the level whose size is the baseline
if [ "$levels" -lt "$reference" ]; then
    # The first levels fill caches and pools; growth is told from the size after them.
    echo "soak: needs at least $reference levels: the growth is measured from the resident size after level $reference" \
         "(SOAK_REFERENCE=N measures from level N; e.g. SOAK_REFERENCE=10 bench/soak.sh 50)" >&2
    exit 2
fi
[ -x "$bin" ] || { echo "soak: no game binary at $bin (build the release preset first)" >&2; exit 2; }

data=$(mktemp -d)
log=${SOAK_LOG:-$data/rss.txt}
: >"$log"
trap 'rm -rf "$data"' EXIT

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }

start=$(date +%s)
coproc GAME { exec "$bin" --headless --autoplay --levels "$levels" --data-dir "$data" 2>/dev/null; }
pid=$GAME_PID
ended=0 at_reference=0 last=0
# The game prints (and flushes) "level N: finished in S s" as each level ends.
while IFS= read -r line <&"${GAME[0]}"; do
    case "$line" in
    "level "*:*)
        ended=$((ended + 1))
        last=$(rss_kb "$pid")
        echo "$ended $last" >>"$log"
        [ "$ended" -eq "$reference" ] && at_reference=$last
        if [ $((ended % 100)) -eq 0 ]; then echo "soak: $ended levels, resident ${last} KB"; fi
        ;;
    esac
done
wait "$pid" || { echo "soak: the game ended with an error after $ended levels" >&2; exit 1; }
seconds=$(($(date +%s) - start))

if [ "$ended" -lt "$levels" ]; then
    echo "soak: only $ended of $levels levels ended" >&2
    exit 1
fi
growth=$((last - at_reference))
echo "soak: $levels levels in ${seconds} s; resident at level $reference: ${at_reference} KB, at level $ended: ${last} KB, growth ${growth} KB (limit ${limit_kb} KB)"
[ "$growth" -le "$limit_kb" ] || { echo "soak: FAILED, resident memory grew by ${growth} KB" >&2; exit 1; }
echo "soak: ok"
