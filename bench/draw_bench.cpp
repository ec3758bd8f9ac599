// Cost of drawing one frame (background, discs, outlines, highlights, labels,
// bond bands with their cut to the screen) of a water-like frame at 100, 400
// and 1600 atoms, headless in display mode 16; and at 1600 atoms the bond
// polygons alone, made and filled.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "band_polygons.h"
#include "driver/session.h"
#include "labelled_scene.h"
#include "render/bond_batch.h"
#include "render/frame_drawing.h"
#include "support/reference_bond_band.h"

namespace {

using atomreel::bench::labelled_scene;

void BM_DrawFrame(benchmark::State& state) {
  std::ostringstream console;
  const auto s = labelled_scene(static_cast<int>(state.range(0)), console);
  for (auto _ : state) {
    atomreel::draw_frame(atomreel::scene_of(*s), s->drawing, s->framebuffer);
    benchmark::DoNotOptimize(s->framebuffer.page_pixels(0));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DrawFrame)
    ->ArgName("atoms")
    ->Arg(100)
    ->Arg(400)
    ->Arg(1600)
    ->Unit(benchmark::kMicrosecond);

// The bond polygons alone, without any filling: every atom's entries in
// blocks, as draw_frame makes them, and one entry at a time, the way the
// reference does.
void BM_BondGeometry(benchmark::State& state) {
  std::ostringstream console;
  const auto s = labelled_scene(1600, console);
  const int n = s->frame.atom_count;
  int64_t entries = 0;
  for (int i = 1; i <= n; ++i) entries += s->bonds.bond_count(i);
  atomreel::BondBatch batch;
  atomreel::BondPolygon polygon;
  for (auto _ : state) {
    if (state.range(0) == 1) {
      for (int first = 1; first <= n; first = batch.last_atom + 1) {
        atomreel::prepare_bond_batch(atomreel::scene_of(*s), first, n, batch);
        benchmark::DoNotOptimize(batch.vertex_row[0][0]);
      }
    } else {
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= s->bonds.bond_count(i); ++j) {
          benchmark::DoNotOptimize(atomreel::reference::drawn_bond_polygon(atomreel::scene_of(*s), i, j, polygon));
        }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * entries);
}
BENCHMARK(BM_BondGeometry)->ArgName("batched")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The frame's bond polygons alone, filled and outlined in drawing order.
void BM_FillBandPolygons(benchmark::State& state) {
  std::ostringstream console;
  const auto s = labelled_scene(1600, console);
  const auto bands = atomreel::bench::band_polygons(atomreel::scene_of(*s));
  for (auto _ : state) {
    atomreel::bench::fill_band_polygons(bands, s->framebuffer);
    benchmark::DoNotOptimize(s->framebuffer.page_pixels(0));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bands.polygons.size()));
}
BENCHMARK(BM_FillBandPolygons)->Unit(benchmark::kMicrosecond);

}  // namespace
