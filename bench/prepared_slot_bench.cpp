// What the main thread pays per frame read ahead: taking a prepared frame
// over into the session's tables (the atoms, their projection, their bond
// entries and the settings), on a water-like frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "driver/frame_preparation.h"
#include "driver/prepared_slot.h"
#include "water_frame.h"

namespace {

void BM_TakeOverSlot(benchmark::State& state) {
  auto w = atomreel::bench::water_scene(static_cast<int>(state.range(0)));
  auto session = std::make_unique<atomreel::Session>();
  session->settings = *w->settings;
  auto slot = atomreel::make_prepared_slot(*session);
  slot->frame = *w->frame;
  slot->bonds = *w->bonds;
  slot->frame_index = 1;
  slot->shown = true;
  atomreel::prepare_frame(*w->settings, *w->history, w->screen, w->view, 1,
                          {*w->sort_work, *w->bond_work}, slot->frame, slot->bonds,
                          slot->projected);
  slot->settings = *w->settings;
  for (auto _ : state) {
    atomreel::take_over_slot(*slot, *session);
    benchmark::DoNotOptimize(session->bonds.bond_count(1));
  }
}
BENCHMARK(BM_TakeOverSlot)->ArgName("atoms")->Arg(400)->Arg(1600);

}  // namespace
