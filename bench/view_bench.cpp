// Cost per frame of the view geometry on a water-like frame: the depth sort
// (the tournament-tree sort against the plain selection sort it replaced),
// the projection, the replay of a view history of 1, 10 and 100 entries, and
// the whole preparation of a frame but its reading and drawing.
#include <benchmark/benchmark.h>

#include "core/key_codes.h"
#include "scratch_adapters.h"
#include "water_frame.h"

namespace {

using atomreel::bench::BondFunction;
using atomreel::bench::SortFunction;
using atomreel::bench::water_scene;

// range(0) atoms, range(1) IPERSP (1: distance from the eye, 0: plain z).
void BM_DepthSort(benchmark::State& state, SortFunction sort) {
  auto w = water_scene(static_cast<int>(state.range(0)));
  w->settings->IPERSP = static_cast<int32_t>(state.range(1));
  for (auto _ : state) {
    w->restore();  // an unsorted frame each time, as a newly read one is
    sort(*w->settings, w->screen, w->view, *w->frame, *w->sort_work);
    benchmark::DoNotOptimize(w->frame->atom_z(1));
  }
}
BENCHMARK_CAPTURE(BM_DepthSort, fast, atomreel::depth_sort)
    ->ArgNames({"atoms", "persp"})
    ->Args({100, 1})
    ->Args({400, 1})
    ->Args({1600, 1})
    ->Args({1600, 0});
BENCHMARK_CAPTURE(BM_DepthSort, reference, atomreel::bench::reference_depth_sort)
    ->ArgNames({"atoms", "persp"})
    ->Args({100, 1})
    ->Args({400, 1})
    ->Args({1600, 1})
    ->Args({1600, 0});

void BM_ProjectAtoms(benchmark::State& state) {
  auto w = water_scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    atomreel::project_atoms(*w->settings, w->screen, w->view, *w->frame, *w->projected);
    benchmark::DoNotOptimize(w->projected->atom_screen_radius(1));
  }
}
BENCHMARK(BM_ProjectAtoms)->Arg(100)->Arg(400)->Arg(1600);

// Entries of one turn and one move each.
void record_history(atomreel::bench::WaterScene& w, int64_t entries) {
  atomreel::ViewHistory& h = *w.history;
  for (int e = 0; e < entries; ++e) {
    atomreel::open_history_entry(*w.settings, h, *w.frame);
    atomreel::apply_view_step(atomreel::key::right, *w.settings, h, *w.frame);
    atomreel::apply_view_step('l', *w.settings, h, *w.frame);
  }
  h.history_active = 1;
}

// range(0) atoms, range(1) history entries.
void BM_ReplayViewHistory(benchmark::State& state) {
  auto w = water_scene(static_cast<int>(state.range(0)));
  record_history(*w, state.range(1));
  for (auto _ : state) {
    w->restore();
    atomreel::replay_view_history(*w->settings, *w->history, *w->frame, 2);
    benchmark::DoNotOptimize(w->frame->atom_x(1));
  }
}
BENCHMARK(BM_ReplayViewHistory)
    ->Args({100, 1})
    ->Args({400, 1})
    ->Args({1600, 1})
    ->Args({1600, 10})
    ->Args({1600, 100})
    ->Args({100, 100})
    ->Args({400, 100});

// A newly read frame made ready to draw, as the main sequence does it: the
// replay of one view entry, the depth sort, the bonds and the projection.
void BM_PrepareFrame(benchmark::State& state, SortFunction sort, BondFunction bonds) {
  auto w = water_scene(static_cast<int>(state.range(0)));
  record_history(*w, 1);
  for (auto _ : state) {
    w->restore();
    atomreel::replay_view_history(*w->settings, *w->history, *w->frame, 2);
    sort(*w->settings, w->screen, w->view, *w->frame, *w->sort_work);
    bonds(*w->settings, *w->frame, 1, *w->bond_work, *w->bonds);
    atomreel::project_atoms(*w->settings, w->screen, w->view, *w->frame, *w->projected);
    benchmark::DoNotOptimize(w->projected->atom_screen_radius(1));
  }
}
BENCHMARK_CAPTURE(BM_PrepareFrame, fast, atomreel::depth_sort, atomreel::find_bonds)
    ->ArgName("atoms")
    ->Arg(100)
    ->Arg(400)
    ->Arg(1600);
BENCHMARK_CAPTURE(BM_PrepareFrame, reference, atomreel::bench::reference_depth_sort,
                  atomreel::bench::reference_find_bonds)
    ->ArgName("atoms")
    ->Arg(100)
    ->Arg(400)
    ->Arg(1600);

}  // namespace
