// One frame prepared and drawn in display mode 262 (1280 x 1024) as a
// headless run does it, at three sizes: the first frame of the generated
// 1600-atom trajectory (make_trajectory.py, ATOMREEL_BENCH_TRAJECTORY) and
// of the generated water boxes of 100,000 and 1,000,000 atoms
// (make_water_box.py, ATOMREEL_BENCH_WATER_BOX and
// ATOMREEL_BENCH_MILLION_BOX), each read with the capacity it needs. The
// quadratic references are far too slow at these sizes, so the large frames
// are held against the same fast code at 1600 atoms, per atom: the counter
// ns_per_atom (bond_entries: the bands drawn). part 1: restore and prepare (replay, sort, bonds,
// projection); 2: draw; 3: both. A file not named is skipped with a message.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "render/frame_drawing.h"
#include "run_frame.h"

namespace {

using atomreel::Session;
using atomreel::bench::RunFrame;

constexpr int32_t large_mode = 262;

RunFrame* frame_of(benchmark::State& state, const char* variable, int32_t atoms) {
  const char* path = std::getenv(variable);
  if (path == nullptr || *path == '\0') {
    state.SkipWithError((std::string(variable) + " names no file").c_str());
    return nullptr;
  }
  // One frame per file for the whole run: the pre-read of a large box takes
  // seconds.
  static std::map<std::string, std::unique_ptr<RunFrame>> frames;
  std::unique_ptr<RunFrame>& frame = frames[variable];
  if (!frame) {
    const atomreel::Capacities capacities{std::max(atoms, atomreel::default_atom_capacity),
                                          atomreel::default_frame_capacity};
    frame = atomreel::bench::first_frame(path, capacities, large_mode);
  }
  if (!frame->error.empty()) {
    state.SkipWithError(frame->error.c_str());
    return nullptr;
  }
  if (frame->session->frame.atom_count != atoms) {
    state.SkipWithError((std::string(path) + " holds another number of atoms").c_str());
    return nullptr;
  }
  return frame.get();
}

void BM_FrameInMode262(benchmark::State& state, const char* variable) {
  const auto atoms = static_cast<int32_t>(state.range(0));
  RunFrame* shared = frame_of(state, variable, atoms);
  if (shared == nullptr) return;
  Session& s = *shared->session;
  const auto part = state.range(1);
  atomreel::bench::restore_as_read(s);
  atomreel::bench::prepare(s, atomreel::depth_sort, atomreel::find_bonds);
  for (auto _ : state) {
    if (part != 2) {
      atomreel::bench::restore_as_read(s);
      atomreel::bench::prepare(s, atomreel::depth_sort, atomreel::find_bonds);
    }
    if (part != 1) atomreel::draw_frame(atomreel::scene_of(s), s.drawing, s.framebuffer);
    benchmark::DoNotOptimize(s.framebuffer.page_pixels(0));
    benchmark::ClobberMemory();
  }
  int64_t entries = 0;
  for (int i = 1; i <= atoms; ++i) entries += s.bonds.bond_count(i);
  state.counters["atoms"] = atoms;
  state.counters["bond_entries"] = static_cast<double>(entries);
  state.counters["ns_per_atom"] = benchmark::Counter(
      static_cast<double>(atoms) * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_FrameInMode262, trajectory, "ATOMREEL_BENCH_TRAJECTORY")
    ->ArgNames({"atoms", "part"})
    ->Args({1600, 1})
    ->Args({1600, 2})
    ->Args({1600, 3})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameInMode262, box, "ATOMREEL_BENCH_WATER_BOX")
    ->ArgNames({"atoms", "part"})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Args({100000, 3})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameInMode262, million, "ATOMREEL_BENCH_MILLION_BOX")
    ->ArgNames({"atoms", "part"})
    ->Args({1000000, 1})
    ->Args({1000000, 2})
    ->Args({1000000, 3})
    ->Unit(benchmark::kMillisecond);

}  // namespace
