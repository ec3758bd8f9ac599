// The first frame of the generated benchmark trajectory (make_trajectory.py:
// 1600 atoms of water with a small chain), prepared and drawn as a headless
// run without a control file does it: the program's defaults, the start-up
// steps of the run, then per frame the view history (when active), the depth
// sort, the bonds, the projection and the picture. This is the per-frame cost
// of the whole-run figures without the reading, next to the same with the
// straightforward quadratic depth sort and bond search the tests keep as
// references. The file is named by the
// environment variable ATOMREEL_BENCH_TRAJECTORY (run_benchmarks.sh sets it);
// without it these benchmarks say so and are skipped.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "band_polygons.h"
#include "render/frame_drawing.h"
#include "run_frame.h"

namespace {

using atomreel::Session;
using atomreel::bench::BondFunction;
using atomreel::bench::prepare;
using atomreel::bench::restore_as_read;
using atomreel::bench::RunFrame;
using atomreel::bench::SortFunction;

RunFrame* shared_frame(benchmark::State& state) {
  const char* path = std::getenv("ATOMREEL_BENCH_TRAJECTORY");
  if (path == nullptr || *path == '\0') {
    state.SkipWithError("ATOMREEL_BENCH_TRAJECTORY names no trajectory (make_trajectory.py)");
    return nullptr;
  }
  static const std::unique_ptr<RunFrame> frame =
      atomreel::bench::first_frame(path, atomreel::Capacities{});
  if (!frame->error.empty()) {
    state.SkipWithError(frame->error.c_str());
    return nullptr;
  }
  return frame.get();
}

// part 1: restore and prepare; 2: draw only; 3: all of it; 4: only the
// filling of the frame's bond polygons.
void BM_TrajectoryFrame(benchmark::State& state, SortFunction sort, BondFunction bonds) {
  RunFrame* shared = shared_frame(state);
  if (shared == nullptr) return;
  Session* s = shared->session.get();
  const auto part = state.range(0);
  restore_as_read(*s);
  prepare(*s, sort, bonds);
  if (part == 4) {
    const auto bands = atomreel::bench::band_polygons(atomreel::scene_of(*s));
    for (auto _ : state) {
      atomreel::bench::fill_band_polygons(bands, s->framebuffer);
      benchmark::DoNotOptimize(s->framebuffer.page_pixels(0));
      benchmark::ClobberMemory();
    }
    return;
  }
  for (auto _ : state) {
    if (part != 2) {
      restore_as_read(*s);
      prepare(*s, sort, bonds);
    }
    if (part != 1) atomreel::draw_frame(atomreel::scene_of(*s), s->drawing, s->framebuffer);
    benchmark::DoNotOptimize(s->framebuffer.page_pixels(0));
    benchmark::ClobberMemory();
  }
  state.counters["atoms"] = s->frame.atom_count;
}
BENCHMARK_CAPTURE(BM_TrajectoryFrame, fast, atomreel::depth_sort, atomreel::find_bonds)
    ->ArgName("part")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TrajectoryFrame, reference, atomreel::bench::reference_depth_sort,
                  atomreel::bench::reference_find_bonds)
    ->ArgName("part")
    ->Arg(3)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
