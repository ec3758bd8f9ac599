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
#include <sstream>
#include <string>
#include <string_view>

#include "band_polygons.h"
#include "core/errors.h"
#include "driver/session.h"
#include "input/coordinates.h"
#include "model/bonds.h"
#include "render/display_setup.h"
#include "render/frame_drawing.h"
#include "scratch_adapters.h"
#include "settings/finish_settings.h"
#include "view/view_geometry.h"
#include "view/view_history.h"

namespace {

using atomreel::Session;
using atomreel::bench::BondFunction;
using atomreel::bench::SortFunction;

struct TrajectoryFrame {
  std::unique_ptr<Session> session = std::make_unique<Session>();
  std::ostringstream console;
  std::string error;
};

// The start-up steps of a run on the file, then its first frame read.
std::unique_ptr<TrajectoryFrame> first_frame(const char* path) {
  auto t = std::make_unique<TrajectoryFrame>();
  Session& s = *t->session;
  s.units.console_out = &t->console;
  atomreel::set_default_settings(s.settings);
  atomreel::reset_history_defaults(s.history);
  if (!s.units.coordinate.open_file(path)) {
    t->error = std::string("cannot open ") + path;
    return t;
  }
  s.units.coordinate_file_name = path;
  try {
    atomreel::finish_settings(s.settings, s.history.rotation_history(1), s.units);
    atomreel::open_graphics(s.settings, s.units, nullptr, s.framebuffer, s.screen);
    atomreel::setup_screen_geometry(s.settings, s.framebuffer, s.screen);
    atomreel::preread_coordinates(s.settings, s.frame, s.units);
    atomreel::fit_view(s.settings, s.screen, s.frame.extents, s.view);
    atomreel::prepare_bond_types(s.settings, s.frame, s.bonds);
    s.history.history_active = 0;
    s.history.history_count = 0;
    // The pass: from the start again, past the frame count, to frame 1.
    std::string_view count_line;
    if (!s.units.coordinate.rewind() || !s.units.coordinate.next_line(count_line)) {
      t->error = std::string("cannot read ") + path + " from its start again";
      return t;
    }
    s.run.frame_index = 1;
    atomreel::read_frame(s.settings, s.frame, s.units, s.run.frame_index);
  } catch (const atomreel::InputError& e) {
    t->error = e.what();
  }
  return t;
}

TrajectoryFrame* shared_frame(benchmark::State& state) {
  const char* path = std::getenv("ATOMREEL_BENCH_TRAJECTORY");
  if (path == nullptr || *path == '\0') {
    state.SkipWithError("ATOMREEL_BENCH_TRAJECTORY names no trajectory (make_trajectory.py)");
    return nullptr;
  }
  static const std::unique_ptr<TrajectoryFrame> frame = first_frame(path);
  if (!frame->error.empty()) {
    state.SkipWithError(frame->error.c_str());
    return nullptr;
  }
  return frame.get();
}

// The frame as read, before the view, the sort or the bonds changed anything
// (the run has no view history to lose).
void restore_as_read(Session& s) { atomreel::reset_view_history(s.history, s.frame); }

void prepare(Session& s, SortFunction sort, BondFunction bonds) {
  if (s.history.history_active == 1)
    atomreel::replay_view_history(s.settings, s.history, s.frame, s.run.frame_index);
  if (s.settings.NEEDTOSORT == 1) sort(s.settings, s.screen, s.view, s.frame, s.sort_work);
  bonds(s.settings, s.frame, s.run.frame_index, s.bond_work, s.bonds);
  atomreel::project_atoms(s.settings, s.screen, s.view, s.frame, s.projected);
}

// part 1: restore and prepare; 2: draw only; 3: all of it; 4: only the
// filling of the frame's bond polygons.
void BM_TrajectoryFrame(benchmark::State& state, SortFunction sort, BondFunction bonds) {
  TrajectoryFrame* shared = shared_frame(state);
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
