// A water-like frame set up as the program draws it: the session with its
// prepared bond types, the screen of display mode 16, the fitted view, a
// label on every atom and the title on, then sorted, bonded and projected.
// The drawing and the snapshot benchmarks measure the same scene.
#pragma once

#include <memory>
#include <ostream>

#include "driver/session.h"
#include "model/bonds.h"
#include "render/display_setup.h"
#include "view/view_geometry.h"
#include "water_frame.h"

namespace atomreel::bench {

inline std::unique_ptr<Session> labelled_scene(int atoms, std::ostream& console) {
  auto w = water_scene(atoms);
  auto s = std::make_unique<Session>();
  s->settings = *w->settings;
  s->frame = *w->frame;
  // The prepared bond types and search distance: without them the distance
  // is 0, nearly every pair fails the depth cut, and a frame of 1600 atoms
  // has 94 bond bands instead of 2831.
  s->bonds = *w->bonds;
  s->units.console_out = &console;
  open_graphics(s->settings, s->units, nullptr, s->framebuffer, s->screen);
  setup_screen_geometry(s->settings, s->framebuffer, s->screen);
  fit_view(s->settings, s->screen, s->frame.extents, s->view);
  s->settings.IDISPLAYSYMBOL = 1;
  s->settings.IFRAMETEXT = 1;
  for (int i = 1; i <= s->frame.atom_count; ++i)
    s->frame.atom_label(i) = Label(s->frame.atom_element(i) == 8 ? "O" : "H");
  depth_sort(s->settings, s->screen, s->view, s->frame, s->sort_work);
  find_bonds(s->settings, s->frame, 1, s->bond_work, s->bonds);
  project_atoms(s->settings, s->screen, s->view, s->frame, s->projected);
  return s;
}

}  // namespace atomreel::bench
