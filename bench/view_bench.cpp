// Cost per frame of the view geometry on a water-like frame: the depth sort,
// the projection and the replay of a view history of 1, 10 and 100 entries.
#include <benchmark/benchmark.h>

#include "driver/key_codes.h"
#include "water_frame.h"

namespace {

using atomreel::bench::water_scene;

void BM_DepthSort(benchmark::State& state) {
  auto w = water_scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    w->restore();  // an unsorted frame each time, as a newly read one is
    atomreel::depth_sort(*w->settings, w->screen, w->view, *w->frame);
    benchmark::DoNotOptimize(w->frame->atom_z(1));
  }
}
BENCHMARK(BM_DepthSort)->Arg(100)->Arg(400)->Arg(1600);

void BM_ProjectAtoms(benchmark::State& state) {
  auto w = water_scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    atomreel::project_atoms(*w->settings, w->screen, w->view, *w->frame, *w->projected);
    benchmark::DoNotOptimize(w->projected->atom_screen_radius(1));
  }
}
BENCHMARK(BM_ProjectAtoms)->Arg(100)->Arg(400)->Arg(1600);

// range(0) atoms, range(1) history entries of one turn and one move each.
void BM_ReplayViewHistory(benchmark::State& state) {
  auto w = water_scene(static_cast<int>(state.range(0)));
  atomreel::ViewHistory& h = *w->history;
  for (int e = 0; e < state.range(1); ++e) {
    atomreel::open_history_entry(*w->settings, h, *w->frame);
    atomreel::apply_view_step(atomreel::key::right, *w->settings, h, *w->frame);
    atomreel::apply_view_step('l', *w->settings, h, *w->frame);
  }
  h.history_active = 1;
  for (auto _ : state) {
    w->restore();
    atomreel::replay_view_history(*w->settings, h, *w->frame, 2);
    benchmark::DoNotOptimize(w->frame->atom_x(1));
  }
}
BENCHMARK(BM_ReplayViewHistory)
    ->Args({100, 1})->Args({400, 1})->Args({1600, 1})
    ->Args({1600, 10})->Args({1600, 100})->Args({100, 100})->Args({400, 100});

}  // namespace
