#!/usr/bin/env bash
# The long forms of the reliability suites (./test.sh runs their short forms):
#   1. kill -9 at random moments of `sim` and of the first launch (ARCHERY_KILL_TRIALS, default 100 of each);
#   2. the fuzzers, each for FUZZ_SECONDS (default 300);
#   3. 1,000 levels in one process (SOAK_LEVELS), resident memory read at level 50 and at the end.
# Usage: scripts/soak.sh [kill|fuzz|levels]...   (no argument: all three)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
archery_install_packages

parts=("$@")
[ ${#parts[@]} -eq 0 ] && parts=(kill fuzz levels)

for part in "${parts[@]}"; do
  case "$part" in
    kill)
      archery_build dev reliability_tests archery
      echo "== kill trials: ${ARCHERY_KILL_TRIALS:-100} of each kind"
      ARCHERY_KILL_TRIALS=${ARCHERY_KILL_TRIALS:-100} ./build/dev/tests/reliability/reliability_tests \
        --gtest_filter='KillTrials.*'
      ;;
    fuzz)
      echo "== fuzzers: ${FUZZ_SECONDS:-300} s each"
      scripts/fuzz.sh "${FUZZ_SECONDS:-300}"
      ;;
    levels)
      archery_build release archery
      levels=${SOAK_LEVELS:-1000}
      dir=$(mktemp -d /tmp/archery-soak-XXXXXX)
      trap 'rm -rf "$dir"' EXIT
      echo "== $levels levels in one process (data in $dir)"
      exec 3< <(./build/release/apps/archery/archery --data-dir "$dir" sim --levels "$levels" --revive video 2>&1)
      pid=$!
      n=0 early=0 late=0 start=$(date +%s)
      while IFS= read -r line <&3; do
        case "$line" in
          level*)
            n=$((n + 1))
            rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
            [ "$n" -eq 50 ] && early=$rss
            [ -n "$rss" ] && [ "$rss" -gt 0 ] && late=$rss
            [ $((n % 100)) -eq 0 ] && echo "  $n levels, resident $((rss / 1024)) MiB, $(( $(date +%s) - start )) s"
            ;;
          *) echo "  $line" ;;
        esac
      done
      wait "$pid" || { echo "soak: the run failed" >&2; exit 1; }
      echo "resident memory: $((early / 1024)) MiB at level 50, $((late / 1024)) MiB at level $n"
      if [ "$early" -gt 0 ] && [ $((late * 100)) -gt $((early * 105)) ]; then
        echo "soak: memory grew by more than 5 % over $n levels" >&2
        exit 1
      fi
      ;;
    *) echo "usage: scripts/soak.sh [kill|fuzz|levels]..." >&2; exit 2 ;;
  esac
done
