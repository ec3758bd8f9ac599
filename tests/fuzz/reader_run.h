// A coordinate input taken through the reader the way a run takes it: the
// settings that change how frames are read, the checks after the control
// files, the screen constants, the pre-read, then passes over the frames
// (each read afresh, optionally drawn) and frame stepping through the
// scratch file. The fuzz targets of the coordinate layouts call run_reader;
// a fault of the input must end as an InputError.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "driver/session.h"
#include "fuzz/fuzz_support.h"
#include "input/coordinates.h"
#include "settings/finish_settings.h"
#include "input/free_format.h"
#include "model/bonds.h"
#include "render/display_setup.h"
#include "render/frame_drawing.h"
#include "view/view_geometry.h"
#include "view/view_history.h"

namespace atomreel::fuzz {

// Frames looked at per pass and stepped to: enough to reach every state a
// frame can leave behind, few enough to keep each input fast.
inline constexpr int32_t frames_per_pass = 48;
inline constexpr int passes = 2;
// Drawing costs most: only the first frames of the first pass are drawn.
inline constexpr int32_t frames_drawn = 4;

// What the two option bytes choose.
struct ReaderOptions {
  int32_t format = 0;
  uint8_t flags = 0;  // bit 0 titles, 1-2 unit, 3 cell display, 4 no scratch file,
                      // 5 close and reopen, 6 stream input, 7 NFRAMEIN
  uint8_t extra = 0;  // bit 0 draw the frames, 1-2 projection, 3 kept bonds; NFRAMEIN
  int32_t mode = 0;   // IMODE: the normal mode animated
  bool lammps_types = false;  // LAMMPSTYPES names types 1 and 2
};

inline void apply_options(Settings& s, const ReaderOptions& o) {
  constexpr int32_t units[4] = {1, 0, 2, 5};
  s.INPUTFORMAT = o.format;
  s.IFRAMETEXT = o.flags & 1;
  s.IUNIT = units[(o.flags >> 1) & 3];
  s.IDISPLAYCELL = (o.flags >> 3) & 1;
  if (o.flags & 16) s.IUSEDIRECT = 0;
  s.ICLOSEOPEN = (o.flags >> 5) & 1;
  s.IREADSTDINP = (o.flags >> 6) & 1;
  if (o.flags & 128) s.NFRAMEIN = 1 + (o.extra >> 4);
  s.IPERSP = (o.extra >> 1) & 3;
  s.KEEPBONDS = (o.extra >> 3) & 1;
  s.IMODE = o.mode;
  if (o.lammps_types) {
    s.LAMMPSTYPES(1).assign("O");
    s.LAMMPSTYPES(2).assign("H");
  }
}

inline void open_input(Session& s, std::string_view text) {
  if (s.settings.IREADSTDINP == 1) {
    s.units.console_in.open_text(text, "standard input");
    return;
  }
  // A real file, so that rewinding, reopening and the look at its first
  // lines go the way they go for a user's file.
  const std::string path = scratch_folder().file("fuzz.dat");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  if (!s.units.coordinate.open_file(path)) abort();
  s.units.coordinate_file_name = path;
}

// The frame count of a pass, as the driver finds it; 0 ends the run.
inline int32_t pass_frame_count(Session& s, bool first_pass, int32_t preread_count) {
  const Settings& st = s.settings;
  TextSource& source = coordinate_source(s.settings, s.units);
  int32_t count = 1;
  if (st.IREADSTDINP == 1) {
    if (first_pass) {
      count = preread_count;
    } else if (st.INPUTFORMAT <= 10) {
      ListRead read(source);
      if (read.read(count) != ReadStatus::ok) return 0;
    }
  } else {
    if (!source.rewind()) return 0;
    if (st.INPUTFORMAT <= 10) {
      ListRead read(source);
      read.read_or_throw(count);
    } else if (st.INPUTFORMAT > 20 && st.NFRAMEIN == 0) {
      count = count_zmatrix_frames(s.settings, s.frame, s.units);
    }
  }
  if (st.NFRAMEIN != 0) count = st.NFRAMEIN;
  return count;
}

inline void draw_current_frame(Session& s) {
  Settings& st = s.settings;
  if (s.history.history_active == 1) replay_view_history(st, s.history, s.frame, s.run.frame_index);
  if (st.NEEDTOSORT == 1) depth_sort(st, s.screen, s.view, s.frame, s.sort_work);
  find_bonds(st, s.frame, s.run.frame_index, s.bond_work, s.bonds);
  project_atoms(st, s.screen, s.view, s.frame, s.projected);
  draw_frame(scene_of(s), s.drawing, s.framebuffer);
}

inline void run_passes(Session& s, int32_t preread_count, bool draw) {
  for (int pass = 0; pass < passes; ++pass) {
    const int32_t count = std::min(pass_frame_count(s, pass == 0, preread_count), frames_per_pass);
    for (int32_t f = 1; f <= count; ++f) {
      s.run.frame_index = f;
      const bool held_by_preread = s.settings.IREADSTDINP == 1 && pass == 0 && f == 1;
      if (!held_by_preread) read_frame(s.settings, s.frame, s.units, f);
      if (draw && pass == 0 && f <= frames_drawn) draw_current_frame(s);
    }
    if (s.settings.ICLOSEOPEN == 1 && s.settings.IREADSTDINP != 1 && !s.units.coordinate.reopen()) {
      return;
    }
  }
}

inline void step_through_scratch(Session& s, bool draw) {
  if (s.settings.IUSEDIRECT != 1) return;
  const int32_t last = std::min(s.frame.preread_frame_count, frames_per_pass);
  for (int32_t f = last; f >= 1; --f) {
    read_frame_direct(s.settings, s.frame, s.units.scratch, f);
    if (draw && f == 1) draw_current_frame(s);
  }
}

inline void run_reader(const ReaderOptions& o, std::string_view text) {
  Session& s = fresh_session();
  apply_options(s.settings, o);
  const bool draw = (o.extra & 1) != 0;
  try {
    open_input(s, text);
    finish_settings(s.settings, s.history.rotation_history(1), s.units);
    s.framebuffer.set_display_mode(16);
    s.screen.display_mode = 16;
    setup_screen_geometry(s.settings, s.framebuffer, s.screen);
    const int32_t count = preread_coordinates(s.settings, s.frame, s.units);
    fit_view(s.settings, s.screen, s.frame.extents, s.view);
    prepare_bond_types(s.settings, s.frame, s.bonds);
    s.history.history_active = 0;
    check_initial_view(s.history.history_active, s.history.rotation_history(1),
                       s.history.translation_history(1));
    s.history.history_count = 0;
    run_passes(s, count, draw);
    step_through_scratch(s, draw);
  } catch (const InputError&) {
  } catch (const OutputError&) {
  }
}

}  // namespace atomreel::fuzz
