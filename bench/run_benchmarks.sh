#!/usr/bin/env bash
# Builds Release, writes the benchmark trajectory (2000 and 200 frames of 1600
# atoms, layout 0 and standard XYZ) into a temporary folder, and measures
# whole headless runs against the performance goals:
#   (a) start-up to the first picture (the pre-read), against the minimal
#       parse-and-write loop (bench/minimal_parse_loop.cpp) in the same run;
#   (b) one full pass over the 2000 frames, with the frames read ahead on a
#       second thread (the default where two cores are free) against the
#       same binary on one thread (--threads 1), and pinned to one core;
#   (c) peak memory of the 2000- and the 200-frame pass;
#   (d) per frame at 1600 atoms, everything but reading, from the Google
#       Benchmark figures: BM_TrajectoryFrame on the first frame of the
#       generated trajectory as the run prepares and draws it (the goal's
#       figure), and BM_PrepareFrame + BM_DrawFrame on a busier random water
#       frame with labels and a title.
# Runs are timed with hyperfine when it is installed, else by a loop of
# `date +%s.%N`. The goals are judged on the median of the runs; the fastest
# run is shown beside it, as on a shared machine it is the figure least
# disturbed by other work.
#
# Then the large frames, on generated water boxes (make_water_box.py) of
# 100,000 atoms (and 1,000,000 unless MILLION=0), 100 and 10 frames each:
#   (e) one frame prepared and drawn in display mode 262, against the same
#       code at 1600 atoms per atom (BM_FrameInMode262);
#   (f) the pre-read of the 100-frame box against the minimal loop on it;
#   (g) peak memory of a full pass, at 100 and at 10 frames.
#
# Usage: bench/run_benchmarks.sh [BUILD-DIR]   (default: build/bench, its own
# folder: the release preset of scripts/run.sh builds the program alone)
# Environment: RUNS (timed runs per command, default 10), KEEP=1 keeps the
# temporary folder, MILLION=0 leaves out the box of a million atoms (its
# 100-frame file is 4.1 GB and takes minutes to write).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
runs=${RUNS:-10}

say() { printf '%s\n' "$*"; }

# ---- build ----
say "== building Release in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DATOMREEL_BENCH=ON -DATOMREEL_TESTS=OFF >/dev/null
cmake --build "$build" --target atomreel atomreel_bench >/dev/null
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
# The same flags as the program's Release build.
"${cxx:-c++}" -std=c++20 -O3 -DNDEBUG -ffp-contract=off -fno-fast-math \
  "$root/bench/minimal_parse_loop.cpp" -o "$build/minimal_parse_loop"
program=$build/atomreel
minimal=$build/minimal_parse_loop

# ---- the trajectories ----
work=$(mktemp -d -t atomreel-bench.XXXXXX)
cleanup() { if [ "${KEEP:-0}" != 1 ]; then rm -rf "$work"; else say "kept $work"; fi; }
trap cleanup EXIT
say "== writing the trajectories into $work"
python3 "$root/bench/make_trajectory.py" "$work/f2000" --frames 2000
python3 "$root/bench/make_trajectory.py" "$work/f200" --frames 200
for d in f2000 f200; do
  printf ' $CNTRL INPUTFORMAT=22 $END\n' >"$work/$d/xyz.ctl"
done

# ---- timing ----
# median_of FOLDER COMMAND...: runs the command in FOLDER and prints the
# median and the fastest wall time in seconds.
median_of() {
  local folder=$1
  shift
  if command -v hyperfine >/dev/null 2>&1; then
    local json=$work/hyperfine.json
    (cd "$folder" && hyperfine --style none --warmup 1 --runs "$runs" --export-json "$json" \
      --command-name run -- "$(printf '%q ' "$@")" >/dev/null)
    python3 -c 'import json,sys; r = json.load(open(sys.argv[1]))["results"][0]; print("%.4f %.4f" % (r["median"], r["min"]))' "$json"
  else
    local times=() start end
    (cd "$folder" && "$@" >/dev/null 2>&1) || true  # warm-up: the file in the page cache
    for _ in $(seq "$runs"); do
      start=$(date +%s.%N)
      (cd "$folder" && "$@" >/dev/null 2>&1)
      end=$(date +%s.%N)
      times+=("$(python3 -c "print($end - $start)")")
    done
    printf '%s\n' "${times[@]}" |
      python3 -c 'import statistics,sys; t = [float(l) for l in sys.stdin]; print("%.4f %.4f" % (statistics.median(t), min(t)))'
  fi
}

# ---- peak memory ----
time_tool=/usr/bin/time
if [ ! -x "$time_tool" ]; then
  if command -v apt-get >/dev/null 2>&1; then
    say "== /usr/bin/time is missing: installing the Debian package 'time'"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends time >/dev/null 2>&1 || true
  fi
fi
# peak_kib FOLDER COMMAND...: maximum resident set size in KiB, or "" when
# it cannot be measured.
peak_kib() {
  local folder=$1
  shift
  if [ ! -x "$time_tool" ]; then
    echo ""
    return
  fi
  (cd "$folder" && "$time_tool" -v "$@" 2>&1 >/dev/null) |
    sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p'
}

ratio() { python3 -c "print('%.2f' % ($1 / $2))"; }
verdict() { python3 -c "print('met' if $1 <= $2 else 'NOT met')"; }

say "== timing ($runs runs each)"
first_picture=(--headless --keys '<Esc>' trajectory.dat)
full_pass=(--headless trajectory.dat)
read -r t_minimal f_minimal < <(median_of "$work/f2000" "$minimal" trajectory.dat minimal.dac)
read -r t_preread f_preread < <(median_of "$work/f2000" "$program" "${first_picture[@]}")
read -r t_pass f_pass < <(median_of "$work/f2000" "$program" "${full_pass[@]}")
read -r t_pass_one f_pass_one < <(median_of "$work/f2000" "$program" --threads 1 "${full_pass[@]}")
t_pass_core=""
if command -v taskset >/dev/null 2>&1; then
  read -r t_pass_core f_pass_core < <(median_of "$work/f2000" taskset -c 0 "$program" "${full_pass[@]}")
fi
read -r t_preread_xyz f_preread_xyz < <(median_of "$work/f2000" "$program" --headless \
  --keys '<Esc>' trajectory.xyz xyz.ctl)
read -r t_pass_xyz f_pass_xyz < <(median_of "$work/f2000" "$program" --headless trajectory.xyz xyz.ctl)
read -r t_pass_200 f_pass_200 < <(median_of "$work/f200" "$program" "${full_pass[@]}")

mem_2000=$(peak_kib "$work/f2000" "$program" "${full_pass[@]}")
mem_200=$(peak_kib "$work/f200" "$program" "${full_pass[@]}")

say "== per-frame benchmarks at 1600 atoms"
bench_json=$work/bench.json
ATOMREEL_BENCH_TRAJECTORY=$work/f2000/trajectory.dat "$build/atomreel_bench" \
  --benchmark_filter='^(BM_TrajectoryFrame/.*|BM_PrepareFrame/(fast|reference)/atoms:1600|BM_DrawFrame/atoms:1600|BM_ReadFrame/atoms:1600/format:(0|22))$' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json --benchmark_out="$bench_json" --benchmark_out_format=json >/dev/null
per_frame() {  # per_frame NAME: median real time in ms
  python3 - "$bench_json" "$1" <<'EOF'
import json, sys
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"] == sys.argv[2] + "_median":
        print("%.4f" % (b["real_time"] * scale[b["time_unit"]]))
EOF
}
traj_prepare=$(per_frame BM_TrajectoryFrame/fast/part:1)
traj_draw=$(per_frame BM_TrajectoryFrame/fast/part:2)
traj_ms=$(per_frame BM_TrajectoryFrame/fast/part:3)
traj_ref_ms=$(per_frame BM_TrajectoryFrame/reference/part:3)
prepare=$(per_frame BM_PrepareFrame/fast/atoms:1600)
prepare_ref=$(per_frame BM_PrepareFrame/reference/atoms:1600)
draw=$(per_frame BM_DrawFrame/atoms:1600)
read0=$(per_frame BM_ReadFrame/atoms:1600/format:0)
read22=$(per_frame BM_ReadFrame/atoms:1600/format:22)
frame_ms=$(python3 -c "print('%.4f' % ($prepare + $draw))")
frame_ref_ms=$(python3 -c "print('%.4f' % ($prepare_ref + $draw))")

# ---- the figures ----
say ""
say "== results (machine: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
# row LABEL MEDIAN FASTEST [REMARK]
row() { printf '%-54s %8s s (fastest %s s)  %s\n' "$1" "$2" "$3" "${4:-}"; }
row "minimal parse-and-write loop, 2000 x 1600 layout 0" "$t_minimal" "$f_minimal"
row "start-up to the first picture (pre-read), layout 0" "$t_preread" "$f_preread" \
  "$(ratio "$t_preread" "$t_minimal") x the minimal loop, fastest $(ratio "$f_preread" "$f_minimal") x (goal <= 1.5: $(verdict "$t_preread" "1.5 * $t_minimal"))"
row "full headless pass, 2000 frames, layout 0" "$t_pass" "$f_pass" \
  "goal <= 1.5 s: $(verdict "$t_pass" 1.5)"
row "  the same on one thread (--threads 1)" "$t_pass_one" "$f_pass_one" \
  "$(ratio "$t_pass_one" "$t_pass") x slower, fastest $(ratio "$f_pass_one" "$f_pass") x (goal with two cores >= 2: $(verdict "2 * $t_pass" "$t_pass_one"))"
if [ -n "$t_pass_core" ]; then
  row "  the same pinned to one core (taskset -c 0)" "$t_pass_core" "$f_pass_core" \
    "$(ratio "$t_pass_core" "$t_pass_one") x the one-thread pass (one core: no second thread)"
fi
row "full headless pass, 200 frames, layout 0" "$t_pass_200" "$f_pass_200"
row "start-up to the first picture, standard XYZ" "$t_preread_xyz" "$f_preread_xyz" "(no goal)"
row "full headless pass, 2000 frames, standard XYZ" "$t_pass_xyz" "$f_pass_xyz" "(no goal)"
printf '%-58s %10s   goal <= 0.4 ms: %s\n' "per frame at 1600 atoms but reading (BM_TrajectoryFrame)" \
  "${traj_ms} ms" "$(verdict "$traj_ms" 0.4)"
printf '%-58s %10s\n' "  of it: restore and prepare (sort, bonds, projection)" "${traj_prepare} ms"
printf '%-58s %10s\n' "  of it: draw_frame" "${traj_draw} ms"
printf '%-58s %10s   %s x faster than it (goal >= 8: %s)\n' \
  "  the same with the quadratic reference sort and bonds" "${traj_ref_ms} ms" \
  "$(ratio "$traj_ref_ms" "$traj_ms")" "$(verdict "8 * $traj_ms" "$traj_ref_ms")"
printf '%-58s %10s   (busier than the trajectory; no goal)\n' \
  "random water with labels: BM_PrepareFrame + BM_DrawFrame" "${frame_ms} ms"
printf '%-58s %10s\n' "  BM_PrepareFrame/fast (replay, sort, bonds, projection)" "${prepare} ms"
printf '%-58s %10s\n' "  BM_DrawFrame" "${draw} ms"
printf '%-58s %10s   %s x faster than it\n' \
  "  the same with the quadratic reference sort and bonds" "${frame_ref_ms} ms" \
  "$(ratio "$frame_ref_ms" "$frame_ms")"
printf '%-58s %10s\n' "reading one frame of 1600 atoms, layout 0 (BM_ReadFrame)" "${read0} ms"
printf '%-58s %10s\n' "reading one frame of 1600 atoms, standard XYZ" "${read22} ms"
if [ -n "$mem_2000" ] && [ -n "$mem_200" ]; then
  growth=$((mem_2000 - mem_200))
  printf '%-58s %10s   goal <= 32 MiB: %s\n' "peak memory, 2000-frame pass" "${mem_2000} KiB" \
    "$(verdict "$mem_2000" 32768)"
  printf '%-58s %10s   growth %s KiB (goal <= 2048: %s)\n' "peak memory, 200-frame pass" \
    "${mem_200} KiB" "$growth" "$(verdict "$growth" 2048)"
else
  say "peak memory: skipped (no /usr/bin/time; install the Debian package 'time')"
fi
say ""
say "commands (in the trajectory folder): $(basename "$program") ${first_picture[*]}"
say "                                     $(basename "$program") ${full_pass[*]}"
say "                                     $(basename "$program") --threads 1 ${full_pass[*]}"
say "                                     taskset -c 0 $(basename "$program") ${full_pass[*]}"
say "                                     $(basename "$minimal") trajectory.dat minimal.dac"

# ---- large frames ----
million=${MILLION:-1}
say ""
say "== writing the water boxes into $work/boxes"
mkdir -p "$work/boxes"
boxes=(100000)
if [ "$million" != 0 ]; then boxes+=(1000000); fi
for atoms in "${boxes[@]}"; do
  python3 "$root/bench/make_water_box.py" "$work/boxes/box$atoms.dat" --atoms "$atoms" --frames 100
  python3 "$root/bench/make_water_box.py" "$work/boxes/box${atoms}_10.dat" --atoms "$atoms" --frames 10
done

# per_frame_in JSON NAME: median real time in ms
per_frame_in() {
  python3 - "$1" "$2" <<'EOF'
import json, sys
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"] == sys.argv[2] + "_median":
        print("%.4f" % (b["real_time"] * scale[b["time_unit"]]))
EOF
}
per_atom() { python3 -c "print('%.1f' % ($1 * 1e6 / $2))"; }  # per_atom MS ATOMS: ns

say "== one frame in mode 262 at 1600 and 100000 atoms$([ "$million" != 0 ] && echo ", and 1000000")"
large_json=$work/large.json
large_filter='trajectory|box'
million_box=""
if [ "$million" != 0 ]; then
  large_filter='trajectory|box|million'
  million_box=$work/boxes/box1000000_10.dat
fi
ATOMREEL_BENCH_TRAJECTORY=$work/f2000/trajectory.dat ATOMREEL_BENCH_WATER_BOX=$work/boxes/box100000_10.dat \
  ATOMREEL_BENCH_MILLION_BOX=$million_box "$build/atomreel_bench" \
  --benchmark_filter="^BM_FrameInMode262/($large_filter)/" \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json --benchmark_out="$large_json" --benchmark_out_format=json >/dev/null
small_prepare=$(per_frame_in "$large_json" BM_FrameInMode262/trajectory/atoms:1600/part:1)
small_draw=$(per_frame_in "$large_json" BM_FrameInMode262/trajectory/atoms:1600/part:2)
small_frame=$(per_frame_in "$large_json" BM_FrameInMode262/trajectory/atoms:1600/part:3)
box_prepare=$(per_frame_in "$large_json" BM_FrameInMode262/box/atoms:100000/part:1)
box_draw=$(per_frame_in "$large_json" BM_FrameInMode262/box/atoms:100000/part:2)
box_frame=$(per_frame_in "$large_json" BM_FrameInMode262/box/atoms:100000/part:3)

say "== the pre-read of the 100-frame box of 100000 atoms ($runs runs each)"
read -r t_box_minimal f_box_minimal < <(median_of "$work/boxes" "$minimal" box100000.dat minimal.dac)
read -r t_box_preread f_box_preread < <(median_of "$work/boxes" "$program" --headless \
  --max-atoms 100000 --keys '<Esc>' box100000.dat)
rm -f "$work/boxes/minimal.dac"

say "== peak memory of full passes"
mem_box=$(peak_kib "$work/boxes" "$program" --headless --max-atoms 100000 box100000.dat)
mem_box_10=$(peak_kib "$work/boxes" "$program" --headless --max-atoms 100000 box100000_10.dat)
if [ "$million" != 0 ]; then
  mem_million=$(peak_kib "$work/boxes" "$program" --headless --max-atoms 1000000 box1000000.dat)
  mem_million_10=$(peak_kib "$work/boxes" "$program" --headless --max-atoms 1000000 \
    box1000000_10.dat)
fi

say ""
say "== results for large frames (load $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-58s %10s   %s ns per atom\n' "1600 atoms in mode 262, prepared and drawn" \
  "${small_frame} ms" "$(per_atom "$small_frame" 1600)"
printf '%-58s %10s\n' "  of it: restore and prepare" "${small_prepare} ms"
printf '%-58s %10s\n' "  of it: draw_frame" "${small_draw} ms"
printf '%-58s %10s   goal <= 15 ms: %s\n' "100000 atoms in mode 262, prepared and drawn" \
  "${box_frame} ms" "$(verdict "$box_frame" 15)"
printf '%-58s %10s\n' "  of it: restore and prepare" "${box_prepare} ms"
printf '%-58s %10s\n' "  of it: draw_frame" "${box_draw} ms"
box_ratio=$(python3 -c "print('%.2f' % (($box_frame / 100000) / ($small_frame / 1600)))")
printf '%-58s %10s   goal <= 1.5: %s\n' "  per atom, against 1600 atoms" "${box_ratio} x" \
  "$(verdict "$box_ratio" 1.5)"
if [ "$million" != 0 ]; then
  million_frame=$(per_frame_in "$large_json" BM_FrameInMode262/million/atoms:1000000/part:3)
  printf '%-58s %10s   %s ns per atom (no goal)\n' "1000000 atoms in mode 262, prepared and drawn" \
    "${million_frame} ms" "$(per_atom "$million_frame" 1000000)"
fi
row "minimal parse-and-write loop, 100 x 100000 layout 0" "$t_box_minimal" "$f_box_minimal"
row "pre-read of the box (--keys '<Esc>')" "$t_box_preread" "$f_box_preread" \
  "$(ratio "$t_box_preread" "$t_box_minimal") x the minimal loop (goal <= 1.5: $(verdict "$t_box_preread" "1.5 * $t_box_minimal"))"
if [ -n "$mem_box" ] && [ -n "$mem_box_10" ]; then
  printf '%-58s %10s   goal <= 96 MiB: %s\n' "peak memory, 100000 atoms, 100 frames" \
    "${mem_box} KiB" "$(verdict "$mem_box" 98304)"
  printf '%-58s %10s   difference %s KiB\n' "peak memory, 100000 atoms, 10 frames" \
    "${mem_box_10} KiB" "$((mem_box - mem_box_10))"
  if [ "$million" != 0 ]; then
    printf '%-58s %10s   goal <= 900 MiB: %s\n' "peak memory, 1000000 atoms, 100 frames" \
      "${mem_million} KiB" "$(verdict "$mem_million" 921600)"
    printf '%-58s %10s   difference %s KiB\n' "peak memory, 1000000 atoms, 10 frames" \
      "${mem_million_10} KiB" "$((mem_million - mem_million_10))"
  fi
fi
say ""
say "commands (in the boxes folder): $(basename "$program") --headless --max-atoms 100000 --keys '<Esc>' box100000.dat"
say "                                $(basename "$program") --headless --max-atoms 100000 box100000.dat"
say "                                $(basename "$minimal") box100000.dat minimal.dac"
