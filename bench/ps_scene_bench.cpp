// Cost of the scene of one snapshot (discs, highlights, labels and bonds of a
// water-like frame) at 100, 400 and 1600 atoms, written to the null device so
// only the formatting and buffering are measured.
#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <memory>

#include "core/session.h"
#include "output/output_files.h"
#include "output/ps_scene.h"
#include "water_frame.h"

namespace {

using atomreel::Session;

std::unique_ptr<Session> scene_session(int atoms) {
  auto w = atomreel::bench::water_scene(atoms);
  auto s = std::make_unique<Session>();
  s->settings = *w->settings;
  s->frame = *w->frame;
  s->screen = w->screen;
  s->view = w->view;
  s->settings.IDISPLAYSYMBOL = 1;
  for (int i = 1; i <= s->frame.atom_count; ++i)
    s->frame.atom_label(i) = atomreel::Label(s->frame.atom_element(i) == 8 ? "O" : "H");
  atomreel::depth_sort(s->settings, s->screen, s->view, s->frame);
  atomreel::find_bonds(s->settings, s->frame, 1, s->bonds);
  atomreel::project_atoms(s->settings, s->screen, s->view, s->frame, s->projected);
  return s;
}

void BM_PostScriptScene(benchmark::State& state) {
  const auto s = scene_session(static_cast<int>(state.range(0)));
  atomreel::PsScale scale;
  scale.mm_per_pixel = s->settings.PAGEHEIGHT / s->screen.screen_max_x;
  scale.cone_length = s->view.screen_scale * s->settings.CONEPAR * scale.mm_per_pixel;
  atomreel::OutputFile out;
  out.adopt(::open("/dev/null", O_WRONLY | O_CLOEXEC), "null device");
  for (auto _ : state) atomreel::write_ps_scene(*s, scale, out);
  out.close();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PostScriptScene)->ArgName("atoms")->Arg(100)->Arg(400)->Arg(1600);

}  // namespace
