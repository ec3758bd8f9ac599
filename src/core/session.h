// Everything the program holds for one run, in one object created once at
// start. Routines take the parts they read and change; top-level steps take
// the Session. Nothing here is allocated per frame.
#pragma once

#include <cstdio>
#include <iosfwd>
#include <string>

#include "core/fixed_text.h"
#include "core/table.h"
#include "driver/run_state.h"
#include "input/frame.h"
#include "input/settings.h"
#include "model/bond_list.h"
#include "platform/devices.h"
#include "platform/framebuffer.h"
#include "platform/scratch_file.h"
#include "platform/text_source.h"
#include "render/screen_geometry.h"
#include "view/view_state.h"

namespace atomreel {

// Files and consoles of the run.
struct Units {
  TextSource coordinate;     // unit 1 (or standard input when IREADSTDINP = 1)
  TextSource control;        // unit 2: the dialogue control file, kept open for PS
  ScratchFile scratch;       // unit 10
  TextSource console_in;     // the dialogue, prompts and stream input
  std::ostream* console_out = nullptr;  // prompts, banner, help, warnings
  std::string coordinate_file_name;     // as opened, extension included
  std::string output_folder = ".";      // where snapshots, dumps and the scratch file go
};

// Remembered between settings dumps.
struct DumpState {
  Table<ColourName, element_slots> atom_colour_names;
  Table<ColourName, bond_types> bond_colour_names;
  ColourName covalent_colour_name;
  ColourName background_colour_name;
};

// Answers given on the command line instead of the console dialogue.
struct DialogueAnswers {
  bool have_coordinate = false;
  std::string coordinate;  // answers the first question
  bool have_control = false;
  std::string control;     // answers the second
};

struct Session {
  Settings settings;
  Frame frame;
  ViewValues view;
  Projected projected;
  ViewHistory history;
  BondList bonds;
  ScreenGeometry screen;
  RunState run;
  Framebuffer framebuffer;
  Units units;
  DumpState dump;
  DialogueAnswers answers;

  Display* display = nullptr;  // may stay null: nothing is shown
  KeySource* keys = nullptr;
  Speaker* speaker = nullptr;
  bool headless = false;
};

// The coordinate input: the coordinate file, or with stream input standard
// input itself. Stream input shares the console's one buffer, so a prompt read
// during the run and the coordinates never take each other's lines.
inline TextSource& coordinate_source(Session& s) {
  return s.settings.IREADSTDINP == 1 ? s.units.console_in : s.units.coordinate;
}
inline const TextSource& coordinate_source(const Session& s) {
  return s.settings.IREADSTDINP == 1 ? s.units.console_in : s.units.coordinate;
}

}  // namespace atomreel
