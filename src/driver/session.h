// Everything the program holds for one run, in one object created once at
// start: the tables of every layer, the files and the devices. Only the
// driver's top-level steps take the Session; the routines below it take the
// tables they read and change. The per-atom and per-frame tables, and the
// working storage of the depth sort, the bond search and the drawing, are
// sized from the capacities when the Session is made; nothing here is
// allocated per frame.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/capacity.h"
#include "driver/run_state.h"
#include "input/frame.h"
#include "model/bond_list.h"
#include "model/bond_search_scratch.h"
#include "output/settings_dump.h"
#include "platform/devices.h"
#include "platform/framebuffer.h"
#include "platform/units.h"
#include "render/frame_drawing.h"
#include "render/scene.h"
#include "settings/control_files.h"
#include "settings/settings.h"
#include "settings/settings_registry.h"
#include "view/depth_sort_scratch.h"
#include "view/screen_geometry.h"
#include "view/view_state.h"

namespace atomreel {

struct Session {
  explicit Session(const Capacities& c = {})
      : capacities(c), frame(c), projected(c), history(c), bonds(c), sort_work(c), bond_work(c) {}

  Capacities capacities;
  Settings settings;
  Frame frame;
  ViewValues view;
  Projected projected;
  ViewHistory history;
  BondList bonds;
  DepthSortScratch sort_work;
  BondSearchScratch bond_work;
  DrawingScratch drawing;
  ScreenGeometry screen;
  RunState run;
  TitleState title;
  Framebuffer framebuffer;
  Units units;
  DumpState dump;
  DialogueAnswers answers;

  Display* display = nullptr;  // may stay null: nothing is shown
  KeySource* keys = nullptr;
  Speaker* speaker = nullptr;
  bool headless = false;
  // --mode N: set as IMODE after the control files, so the option wins.
  int32_t mode_option = 0;
  // --threads: 1 reads and prepares every frame on the main thread, 2 reads
  // and prepares frames ahead on a second one where the run allows it, 0
  // (no option) the same where more than one core is there to run it.
  int threads = 0;
  // The keys come from a script or from nobody, never from a person, so
  // frames may be read ahead of the keys.
  bool keys_unattended = false;
  // Added to the line that says the display did not open: what else the
  // run could have used (command_line.h's headless_hint).
  std::string_view headless_hint;
};

// What the picture of the current frame is drawn from.
inline Scene scene_of(const Session& s) {
  return {s.settings, s.frame, s.view, s.projected, s.bonds, s.screen};
}

// The coordinates come through standard input: there is no file to reopen
// or read ahead in, and the number of frames is not known beforehand.
inline bool stream_input(const Session& s) { return s.settings.IREADSTDINP == 1; }

// Where the control files put ROTATE and TRANSLATE.
inline StartingView starting_view_of(Session& s) {
  return {s.history.rotation_history(1), s.history.translation_history(1)};
}

}  // namespace atomreel
