// The first frame of a layout-0 file, made ready as a headless run makes it:
// the program's defaults (and the display mode given), the start-up steps
// of the run with the file's pre-read, then the first frame of the pass
// read; and the per-frame work of the run on it (the view history when
// active, the depth sort, the bonds, the projection), with the sort and the
// bond search passed in so that their references can stand in.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "core/capacity.h"
#include "core/errors.h"
#include "driver/session.h"
#include "input/coordinates.h"
#include "model/bonds.h"
#include "render/display_setup.h"
#include "scratch_adapters.h"
#include "settings/finish_settings.h"
#include "view/view_geometry.h"
#include "view/view_history.h"

namespace atomreel::bench {

struct RunFrame {
  explicit RunFrame(const Capacities& c) : session(std::make_unique<Session>(c)) {}
  std::unique_ptr<Session> session;
  std::ostringstream console;
  std::string error;
};

// mode 0: the program's default display mode.
inline std::unique_ptr<RunFrame> first_frame(const char* path, const Capacities& capacities,
                                             int32_t mode = 0) {
  auto t = std::make_unique<RunFrame>(capacities);
  Session& s = *t->session;
  s.units.console_out = &t->console;
  set_default_settings(s.settings);
  reset_history_defaults(s.history);
  if (mode != 0) s.settings.INMODE = mode;
  if (!s.units.coordinate.open_file(path)) {
    t->error = std::string("cannot open ") + path;
    return t;
  }
  s.units.coordinate_file_name = path;
  try {
    finish_settings(s.settings, s.history.rotation_history(1), s.units);
    open_graphics(s.settings, s.units, nullptr, s.framebuffer, s.screen);
    setup_screen_geometry(s.settings, s.framebuffer, s.screen);
    preread_coordinates(s.settings, s.frame, s.units);
    fit_view(s.settings, s.screen, s.frame.extents, s.view);
    prepare_bond_types(s.settings, s.frame, s.bonds);
    s.history.history_active = 0;
    s.history.history_count = 0;
    // The pass: from the start again, past the frame count, to frame 1.
    std::string_view count_line;
    if (!s.units.coordinate.rewind() || !s.units.coordinate.next_line(count_line)) {
      t->error = std::string("cannot read ") + path + " from its start again";
      return t;
    }
    s.run.frame_index = 1;
    read_frame(s.settings, s.frame, s.units, s.run.frame_index);
  } catch (const InputError& e) {
    t->error = e.what();
  }
  return t;
}

// The frame as read, before the view, the sort or the bonds changed anything
// (the run has no view history to lose).
inline void restore_as_read(Session& s) { reset_view_history(s.history, s.frame); }

inline void prepare(Session& s, SortFunction sort, BondFunction bonds) {
  if (s.history.history_active == 1)
    replay_view_history(s.settings, s.history, s.frame, s.run.frame_index);
  if (s.settings.NEEDTOSORT == 1) sort(s.settings, s.screen, s.view, s.frame, s.sort_work);
  bonds(s.settings, s.frame, s.run.frame_index, s.bond_work, s.bonds);
  project_atoms(s.settings, s.screen, s.view, s.frame, s.projected);
}

}  // namespace atomreel::bench
