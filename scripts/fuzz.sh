#!/usr/bin/env bash
# Builds the "fuzz" preset (clang, libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs every fuzz target for the given seconds (default 10), a few at a time. Each target
# starts from its hand-made seeds in fuzz/corpus/<target>/ plus the shipped content files it
# reads; what it learns is kept in build/fuzz/corpus/<target>/ for the next run. Prints the
# inputs tried per target and exits non-zero when a target finds a fault (the input that
# shows it is left in build/fuzz/artifacts/).
#   scripts/fuzz.sh            short run (./test.sh)
#   scripts/fuzz.sh 600        long run (the soak)
#   FUZZ_TARGETS="fuzz_content fuzz_anim" scripts/fuzz.sh 30
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
parallel=${FUZZ_PARALLEL:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}
targets=(${FUZZ_TARGETS:-fuzz_content fuzz_services fuzz_device fuzz_anim fuzz_remote_values fuzz_consent fuzz_stored_values})

source scripts/setup.sh
archery_install_packages
mkdir -p build
archery_build fuzz >"build/fuzz-build.log" 2>&1 || { tail -40 build/fuzz-build.log; echo "fuzz: the fuzz build failed (build/fuzz-build.log)" >&2; exit 1; }

bin=build/fuzz/fuzz
work=build/fuzz/corpus
artifacts=build/fuzz/artifacts
logs=build/fuzz/logs
mkdir -p "$work" "$artifacts" "$logs"

# The shipped files a target reads, as extra seeds (copied, so the run never writes to content/).
shipped() {
  case $1 in
    fuzz_content) ls content/*.json content/areas/*.json content/resources/Levels/*.json content/animators/*.json content/layout/*.json ;;
    fuzz_services | fuzz_remote_values) ls content/services.json ;;
    fuzz_anim) ls content/animators/*.json ;;
  esac 2>/dev/null || true
}

run_one() {
  local t=$1 dir="$work/$1"
  mkdir -p "$dir"
  cp -n fuzz/corpus/"$t"/* "$dir"/ 2>/dev/null || true
  local f
  while IFS= read -r f; do
    [ -n "$f" ] && cp -n "$f" "$dir/shipped-$(echo "$f" | tr '/ ' '__')"
  done < <(shipped "$t")
  local rc=0
  "$bin/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$t-" "$dir" >"$logs/$t.log" 2>&1 || rc=$?
  echo "$rc" >"$logs/$t.rc"
}

failed=()
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

printf '%-20s %12s %10s  %s\n' target "inputs tried" "corpus" result
for t in "${targets[@]}"; do
  log="$logs/$t.log"
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1)
  corpus=$(find "$work/$t" -type f | wc -l)
  if [ "$(cat "$logs/$t.rc" 2>/dev/null || echo 1)" != 0 ] || grep -q 'runtime error' "$log"; then
    result="FAULT (see $log)"
    failed+=("$t")
  else
    result=ok
  fi
  printf '%-20s %12s %10s  %s\n' "$t" "${runs:-?}" "$corpus" "$result"
done
if [ ${#failed[@]} -gt 0 ]; then
  for t in "${failed[@]}"; do
    echo "--- $t ---"
    grep -m1 -A12 'ERROR: \|runtime error\|deadly signal' "$logs/$t.log" || tail -20 "$logs/$t.log"
    ls "$artifacts/$t-"* 2>/dev/null || true
  done
  exit 1
fi
