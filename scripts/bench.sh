#!/usr/bin/env bash
# Measures the game's speed on the release build and prints the README's speed table with
# today's figures (markdown), then the window renderer's figures:
#   - every Google Benchmark program in build/release/bench/ (the window's under Xvfb when
#     there is no display);
#   - `archery sim --levels N` on one core: levels a minute of wall time;
#   - the simulator's peak resident memory from 10 to 1,000 levels;
#   - `archery play --headless` to the main menu: wall time (hyperfine when installed).
# Usage: scripts/bench.sh
#   BENCH_JOBS           build jobs (default: all cores)
#   BENCH_SIM_LEVELS     levels of the throughput run (default 100)
#   BENCH_MEMORY_LEVELS  levels of the memory runs (default "10 100 1000")
#   BENCH_STARTUP_RUNS   runs of the start-up timing (default 20)
#   BENCH_NO_WINDOW=1    leaves out the window's benchmarks
# The raw output of every program is kept in build/release/bench-output/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
archery_install_packages

jobs=${BENCH_JOBS:-$(nproc)}
sim_levels=${BENCH_SIM_LEVELS:-100}
memory_levels=${BENCH_MEMORY_LEVELS:-"10 100 1000"}
startup_runs=${BENCH_STARTUP_RUNS:-20}
programs=(engine/engine_bench physics/physics_bench nav/nav_bench anim/anim_bench ui/ui_bench level/level_bench)
window_programs=(frontend/frontend_bench frontend/render_bench)

echo "== building the release preset" >&2
cmake --preset release >/dev/null
targets=(archery)
for p in "${programs[@]}" "${window_programs[@]}"; do targets+=("$(basename "$p")"); done
cmake --build --preset release -j "$jobs" --target "${targets[@]}" >&2

bin=build/release/apps/archery/archery
out=build/release/bench-output
rm -rf "$out"
mkdir -p "$out"
scratch=$(mktemp -d /tmp/archery-bench-XXXXXX)
cleanup() {
  rm -rf "$scratch"
  [ -n "${ARCHERY_XVFB_PID:-}" ] && kill "$ARCHERY_XVFB_PID" 2>/dev/null
  return 0
}
trap cleanup EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# --- the benchmark programs ---
# The quick programs run five times and report their medians, steadier on a shared machine.
for p in "${programs[@]}"; do
  echo "== $p" >&2
  reps=()
  case "$p" in physics/* | ui/* | engine/* | nav/*) reps=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true) ;; esac
  "build/release/bench/$p" --benchmark_counters_tabular=false "${reps[@]}" 2>&1 | tee "$out/$(basename "$p").txt" >&2
done
window=no
if [ -z "${BENCH_NO_WINDOW:-}" ]; then
  if archery_start_xvfb; then
    trap cleanup EXIT  # the Xvfb helper set its own
    window=yes
    for p in "${window_programs[@]}"; do
      echo "== $p (DISPLAY=$DISPLAY)" >&2
      "build/release/bench/$p" 2>&1 | tee "$out/$(basename "$p").txt" >&2 || window=failed
    done
  fi
fi

# --- the simulator: throughput on one core, peak memory ---
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$(( $(nproc) - 1 ))")
now() { date +%s.%N; }
# peak_kb CMD...: runs the command and prints its peak resident memory in KiB.
peak_kb() {
  "$@" >/dev/null 2>"$scratch/err" &
  local pid=$! hwm=0 v
  while kill -0 "$pid" 2>/dev/null; do
    v=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$v" ] && hwm=$v
    sleep 0.2
  done
  wait "$pid" || { cat "$scratch/err" >&2; return 1; }
  echo "$hwm"
}
# The save lives in memory (/dev/shm where there is one): the figure is the game's, not the disk's.
tmp=/dev/shm
[ -d "$tmp" ] && [ -w "$tmp" ] || tmp=$scratch
echo "== sim --levels $sim_levels ${pin[*]}" >&2
dir=$(mktemp -d "$tmp/archery-sim-XXXXXX")
t0=$(now)
"${pin[@]}" "$bin" --data-dir "$dir" sim --levels "$sim_levels" >"$out/sim.txt"
t1=$(now)
rm -rf "$dir"
tail -1 "$out/sim.txt" >&2
sim_seconds=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", b - a }')
memory=""
# The memory runs keep their save on disk: a save in memory would count towards the figure.
for n in $memory_levels; do
  echo "== peak memory, sim --levels $n" >&2
  dir=$(mktemp -d "$scratch/sim-XXXXXX")
  kb=$(peak_kb "$bin" --data-dir "$dir" sim --levels "$n")
  rm -rf "$dir"
  memory+="$(printf '%s levels %d MiB, ' "$n" $(( (kb + 512) / 1024 )))"
done
memory=${memory%, }

# --- start-up: play --headless to the main menu, on a save that exists ---
echo "== play --headless to the main menu, $startup_runs runs" >&2
dir=$(mktemp -d "$tmp/archery-start-XXXXXX")
"$bin" --data-dir "$dir" play --headless >/dev/null
if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 3 --runs "$startup_runs" --export-csv "$scratch/start.csv" \
    "$bin --data-dir $dir play --headless" >&2
  startup=$(awk -F, 'NR == 2 { printf "%.0f ms mean, %.0f ms at best (hyperfine, %s runs)", $2 * 1000, $7 * 1000, n }' \
    n="$startup_runs" "$scratch/start.csv")
else
  : >"$scratch/start.txt"
  for _ in $(seq "$startup_runs"); do
    a=$(now)
    "$bin" --data-dir "$dir" play --headless >/dev/null
    b=$(now)
    awk -v a="$a" -v b="$b" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }' >>"$scratch/start.txt"
  done
  startup=$(sort -n "$scratch/start.txt" | awk '{ v[NR] = $1; s += $1 } END {
    printf "%.0f ms median, %.0f ms mean, %.0f ms at best (%d runs)", v[int((NR + 1) / 2)], s / NR, v[1], NR }')
fi
rm -rf "$dir"

# --- the table ---
# num FILE NAME: a benchmark's wall-clock time in microseconds (its median when it was repeated).
num() {
  awk -v n="$2" '$1 == n "_median" || $1 == n { t = $2; u = $3
    if (u == "ns") t /= 1000; else if (u == "ms") t *= 1000; else if (u == "s") t *= 1e6
    print t; exit }' "$out/$1.txt"
}
# fig FILE NAME: that time for a reader: three figures, in µs or ms.
fig() {
  awk -v t="$(num "$1" "$2")" 'BEGIN {
    if (t == "") { print "?"; exit }
    if (t >= 1000) { t /= 1000; u = "ms" } else u = "µs"
    if (t >= 100) printf "%.0f %s\n", t, u; else if (t >= 10) printf "%.1f %s\n", t, u; else printf "%.2f %s\n", t, u }'
}
# counter FILE NAME KEY: a user counter of a benchmark, rounded to three figures.
counter() {
  awk -v n="$2" -v k="$3=" '$1 == n "_median" || $1 == n { for (i = 4; i <= NF; i++) if (index($i, k) == 1) {
    v = substr($i, length(k) + 1); m = 1; if (v ~ /k$/) { m = 1000; sub(/k$/, "", v) }
    v *= m; if (v >= 100 || v == int(v)) printf "%.0f\n", v; else printf "%.3g\n", v; exit } }' "$out/$1.txt"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "?" }'; }

e=engine_bench p=physics_bench v=nav_bench a=anim_bench u=ui_bench l=level_bench
raw=$(num $p BM_StandardRaysRawBullet) ours=$(num $p BM_StandardRays)
cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
cat <<EOF

Figures of \`scripts/bench.sh\` on $(date -u +%Y-%m-%d): $(nproc) cores ($cpu), load average $load_before at the start.

| benchmark | figure |
|---|---|
| one frame, 1,000 idle components | $(fig $e BM_FrameIdleComponents/1000), $(counter $e BM_FrameIdleComponents/1000 allocs) allocations |
| one frame, 10,000 idle components | $(fig $e BM_FrameIdleComponents/10000), $(counter $e BM_FrameIdleComponents/10000 allocs) allocations |
| one frame, 1,000 waiting routines | $(fig $e BM_FrameWaitingRoutines/1000), $(counter $e BM_FrameWaitingRoutines/1000 allocs) allocations |
| standard rays: 1,000 rays of 100 m into 500 distinct unit boxes on a 25 x 20 grid, 886 hit | $(fig $p BM_StandardRays) ($(ratio "$ours" "$raw") times raw Bullet's \`rayTest\`, $(fig $p BM_StandardRaysRawBullet), in the same program) |
| game-like rays: 1,000 casts fanned over 500 scattered props | $(fig $p BM_Raycast1000Into500Colliders) |
| one physics step, 200 dynamic bodies tumbling among 300 static props | $(fig $p BM_StepWith200Bodies) |
| one physics step, 200 bodies resting on a floor | $(fig $p BM_StepWith200SleepingBodies) |
| walkable mesh of a 100 × 100 m area (walls with gaps, 40 rotated crates) | $(fig $v BM_BuildArea100x100) to build, $(counter $v BM_BuildArea100x100 polygons) polygons; $(fig $v BM_BuildArea100x100Again) when the area loads again (the cache holds it in $(counter $v BM_BuildArea100x100Again cachedKiB) KiB) |
| one path query corner to corner across that area | $(fig $v BM_PathAcrossArea100x100) ($(counter $v BM_PathAcrossArea100x100 corners) corners, $(counter $v BM_PathAcrossArea100x100 metres) m) |
| one frame with 20 path-finding agents walking | $(fig $v BM_FrameWith20WalkingAgents) |
| one frame of 200 animators (2 layers, 3 bones, events) | $(fig $a BM_Frame_200Animators), $(counter $a BM_Frame_200Animators allocs/frame) allocations |
| one frame of 200 animators and 500 UI elements | $(fig $a BM_Frame_200Animators_500UiElements), $(counter $a BM_Frame_200Animators_500UiElements allocs/frame) allocations |
| one idle frame of 500 buttons with labels and 100 running tweens | $(fig $u BM_IdleFrame), $(counter $u BM_IdleFrame allocs/frame) allocations, $(counter $u BM_IdleFrame passes/frame) layout passes |
| the same with a finger moving over them | $(fig $u BM_FrameWithFingerDown) |
| one UI hit test over about 1,000 objects | $(fig $u BM_HitTest) |
| one level frame, 10 / 30 / 100 / 300 / 1,000 alerted enemies shooting, 20 arrows in flight | $(fig $l BM_LevelFrame/10) / $(fig $l BM_LevelFrame/30) / $(fig $l BM_LevelFrame/100) / $(fig $l BM_LevelFrame/300) / $(fig $l BM_LevelFrame/1000) (1,000 enemies cost $(ratio "$(num $l BM_LevelFrame/1000)" "$(num $l BM_LevelFrame/100)") times 100) |
| \`archery sim --levels $sim_levels\` on one core | $sim_seconds s, $(awk -v n="$sim_levels" -v s="$sim_seconds" 'BEGIN { printf "%.0f", n * 60 / s }') levels a minute |
| peak resident memory of \`archery sim\` | $memory |
| \`archery play --headless\` to the main menu | $startup |
EOF
case "$window" in
  yes)
    echo
    echo "The window (\`bench/frontend\`, Mesa's software renderer under Xvfb, DISPLAY $DISPLAY):"
    echo
    echo "| frame | figure |"
    echo "|---|---|"
    echo "| the window's UI pass on a typical screen at 1280 × 720 (a full-screen panel, 30 labels, 3 buttons, a ring, a clipped list of 20 rows) | $(fig frontend_bench BM_UiDrawTypicalScreen/1/real_time) a frame ($(fig frontend_bench BM_UiDrawTypicalScreen/0/real_time) to clear and finish an empty one), $(counter frontend_bench BM_UiDrawTypicalScreen/1/real_time draw_calls) draw calls |"
    awk '$3 == "us_per_frame" { printf "| `%s %s`%s | %.1f ms |\n", $1, $2, ($5 != "" ? " " substr($0, index($0, $5)) : ""), $4 / 1000 }' \
      "$out/render_bench.txt"
    ;;
  failed) echo; echo "(the window's benchmarks failed: see $out/)" ;;
  *) echo; echo "(the window's benchmarks were left out: no display and no Xvfb)" ;;
esac
