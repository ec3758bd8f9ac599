// Cost per frame of the bond search on a depth-sorted water-like frame, the
// grid search against the plain pair loop it replaced, with KEEPBONDS 0,
// KEEPBONDS 1 finding afresh (frame 1) and reusing (frame 2).
#include <benchmark/benchmark.h>

#include "scratch_adapters.h"
#include "water_frame.h"

namespace {

using atomreel::bench::BondFunction;
using atomreel::bench::water_scene;

// range(0) atoms, range(1) KEEPBONDS, range(2) frame index.
void BM_FindBonds(benchmark::State& state, BondFunction find) {
  auto w = water_scene(static_cast<int>(state.range(0)));
  w->settings->KEEPBONDS = static_cast<int32_t>(state.range(1));
  atomreel::depth_sort(*w->settings, w->screen, w->view, *w->frame, *w->sort_work);
  const int frame_index = static_cast<int>(state.range(2));
  find(*w->settings, *w->frame, 1, *w->bond_work, *w->bonds);
  for (auto _ : state) {
    find(*w->settings, *w->frame, frame_index, *w->bond_work, *w->bonds);
    benchmark::DoNotOptimize(w->bonds->bond_count(1));
  }
}
// Both values of KEEPBONDS at every size, and a kept frame after the first.
void frames_to_bond(benchmark::internal::Benchmark* b) {
  b->ArgNames({"atoms", "keep", "frame"});
  for (int keep : {0, 1})
    for (int atoms : {100, 400, 1600}) b->Args({atoms, keep, 1});
  b->Args({1600, 1, 2});
}
BENCHMARK_CAPTURE(BM_FindBonds, fast, atomreel::find_bonds)->Apply(frames_to_bond);
BENCHMARK_CAPTURE(BM_FindBonds, reference, atomreel::bench::reference_find_bonds)
    ->Apply(frames_to_bond);

}  // namespace
