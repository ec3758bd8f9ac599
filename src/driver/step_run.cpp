// A step run: step keys first, then a history entry is opened and every step
// is applied to the coordinates, recorded in the entry and drawn. With
// continuous rotation the last step repeats while no key is pressed; a step
// whose key is 0 (the held key pressed a second time) changes nothing and is
// not applied, so the picture holds without drifting by rounding.
#include "driver/step_run.h"

#include <ostream>

#include "core/key_codes.h"
#include "driver/key_table.h"
#include "driver/keyboard.h"
#include "driver/redraw.h"
#include "input/free_format.h"
#include "model/bonds.h"
#include "view/view_geometry.h"
#include "view/view_history.h"

namespace atomreel {

namespace {

struct VrKinds {
  bool rotation_seen = false;
  bool translation_seen = false;
};

void apply_step_size_key(Session& session, int32_t key) {
  const StepKeyEffect effect = step_key_effect(key);
  Settings& s = session.settings;
  ViewValues& v = session.view;
  const StepSizes after = apply_step_key(effect, {s.DEGREE, s.TRANS, v.zoom_steps});
  s.DEGREE = after.DEGREE;
  s.TRANS = after.TRANS;
  if (effect == StepKeyEffect::shrink || effect == StepKeyEffect::grow) {
    v.zoom_steps = after.zoom_steps;
    v.screen_scale = zoomed_screen_scale(v.initial_screen_scale, v.zoom_steps);
    project_atoms(s, session.screen, session.view, session.frame, session.projected);
    redraw(session);
  }
}

// A new entry for the steps to come; in virtual reality mode the kinds seen
// start again from this key alone.
void open_entry(Session& session, int32_t key, VrKinds& kinds) {
  if (session.settings.IVIRTUAL == 1) {
    kinds.rotation_seen = is_rotation_key(key);
    kinds.translation_seen = is_translation_key(key);
  }
  open_history_entry(session.settings, session.history, session.frame);
}

float quarter_turn_angle(const Settings& s, QuarterTurn turn) {
  switch (turn) {
    case QuarterTurn::x:
      return s.XROTSTEP;
    case QuarterTurn::y:
      return s.YROTSTEP;
    case QuarterTurn::z:
      return s.ZROTSTEP;
    case QuarterTurn::none:
      break;
  }
  return s.DEGREE;
}

void move_coordinates(Session& session, int32_t key) {
  Settings& s = session.settings;
  ViewHistory& h = session.history;
  if (s.IVIRTUAL == 1) {
    h.centre_history(h.history_count) = {session.view.view_centre.x, session.view.view_mid_y,
                                         session.view.view_centre.z};
    apply_vr_step(key, s, h, session.frame);
  } else {
    apply_view_step(key, s, h, session.frame);
  }
}

void remember_step_input(Session& session) {
  const Frame& f = session.frame;
  ViewHistory& h = session.history;
  for (int i = 1; i <= f.atom_count; ++i) {
    h.step_input_x(i) = f.atom_x(i);
    h.step_input_y(i) = f.atom_y(i);
    h.step_input_z(i) = f.atom_z(i);
  }
}

void one_step(Session& session, QuarterTurn& quarter_turn) {
  Settings& s = session.settings;
  const int32_t key = session.run.key_code;
  const float saved_degree = s.DEGREE;
  if (quarter_turn != QuarterTurn::none) s.DEGREE = quarter_turn_angle(s, quarter_turn);
  if (key != key::none) move_coordinates(session, key);
  if (quarter_turn != QuarterTurn::none) {
    s.DEGREE = saved_degree;
    quarter_turn = QuarterTurn::none;
  }
  depth_sort(s, session.screen, session.view, session.frame, session.sort_work);
  remember_step_input(session);
  find_bonds(s, session.frame, session.run.frame_index, session.bond_work, session.bonds);
  project_atoms(s, session.screen, session.view, session.frame, session.projected);
  redraw(session);
}

// The next key within the run; with continuous rotation a poll, where the
// held key pressed again stops the turning (both become 0).
int32_t key_within_run(Session& session, QuarterTurn& quarter_turn) {
  RunState& run = session.run;
  int32_t key;
  if (session.settings.ICONTINUEROT == 1) {
    run.held_key = run.key_code;
    key = poll_key(session);
    if (key == run.held_key) {
      key = key::none;
      run.held_key = key::none;
    }
  } else {
    key = wait_key(session);
  }
  return map_key_read(session, key, quarter_turn);
}

bool is_quit_key(int32_t key) { return key == 'Q' || key == 'q' || key == key::esc; }

// Step keys before the first step. True when a rotation or translation key
// is in hand; false when the dispatch goes on with another key.
bool take_step_keys(Session& session, QuarterTurn& quarter_turn) {
  RunState& run = session.run;
  for (;;) {
    if (is_step_key(run.key_code)) {
      apply_step_size_key(session, run.key_code);
      run.key_code = next_key(session, quarter_turn);
    } else {
      return is_rotation_key(run.key_code) || is_translation_key(run.key_code);
    }
  }
}

// Leaving the run with a key that is no step: the view change now holds for
// every frame read from here on.
void leave_run(Session& session) {
  RunState& run = session.run;
  session.history.history_active = 1;
  if (run.key_code == 'U' || run.key_code == 'u') {
    reset_view_history(session.history, session.frame);
    run.key_code = key::none;
  }
  if (!is_command_key(run.key_code)) run.key_code = key::none;
}

}  // namespace

void ask_step_sizes(Session& session) {
  if (session.units.console_out != nullptr) {
    *session.units.console_out << "Enter stepsizes for rot. (deg) and transl. (A):" << std::endl;
  }
  ListRead read(session.units.console_in);
  read.read_or_throw(session.settings.DEGREE);
  read.read_or_throw(session.settings.TRANS);
}

void step_run(Session& session, QuarterTurn& quarter_turn) {
  RunState& run = session.run;
  const Settings& s = session.settings;
  if (s.DEGREE == 0 || s.TRANS == 0) ask_step_sizes(session);
  if (!take_step_keys(session, quarter_turn)) return;
  VrKinds kinds;
  open_entry(session, run.key_code, kinds);
  one_step(session, quarter_turn);
  for (;;) {
    run.key_code = key_within_run(session, quarter_turn);
    const int32_t key = run.key_code;
    if (s.IVIRTUAL == 1) {
      kinds.rotation_seen = kinds.rotation_seen || is_rotation_key(key);
      kinds.translation_seen = kinds.translation_seen || is_translation_key(key);
      if (kinds.rotation_seen && kinds.translation_seen) {
        open_entry(session, key, kinds);
        one_step(session, quarter_turn);
        continue;
      }
    }
    if (is_step_key(key)) {
      apply_step_size_key(session, key);
      run.key_code = run.held_key;
    } else if (is_rotation_key(key) || is_translation_key(key)) {
      one_step(session, quarter_turn);
    } else if (is_quit_key(key)) {
      exit_program(session);
    } else if (s.ICONTINUEROT == 1 && key == key::none) {
      run.key_code = run.held_key;
      one_step(session, quarter_turn);
    } else {
      leave_run(session);
      return;
    }
  }
}

}  // namespace atomreel
