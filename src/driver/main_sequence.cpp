// The program's top level: the start-up steps once, in their fixed order, then
// passes over the frames until the user ends the run (or a stream of more than
// one frame per block ends). Two choices of our own: a pass whose frame count
// is 0 or less ends the run with an input error instead of repeating empty
// passes without end, and when NSHOW would skip every frame of a pass its last
// frame is shown, so the run never spins without a picture or a key read.
#include "driver/main_sequence.h"

#include <iostream>
#include <ostream>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "driver/command_handler.h"
#include "driver/frame_title.h"
#include "core/key_codes.h"
#include "driver/key_policy.h"
#include "driver/keyboard.h"
#include "driver/redraw.h"
#include "settings/control_files.h"
#include "settings/finish_settings.h"
#include "input/coordinates.h"
#include "input/format_detection.h"
#include "input/free_format.h"
#include "model/bonds.h"
#include "platform/key_pause.h"
#include "render/display_setup.h"
#include "render/frame_drawing.h"
#include "render/screen_text.h"
#include "view/view_geometry.h"
#include "view/view_history.h"

namespace atomreel {

namespace {

bool stream_input(const Session& session) { return session.settings.IREADSTDINP == 1; }

[[noreturn]] void unknown_input_format(int32_t format) {
  std::string known;
  for (int f = 0; f <= 99; ++f) {
    if (!input_format_known(f)) continue;
    known += known.empty() ? "" : ", ";
    known += std::to_string(f);
  }
  throw InputError("setting INPUTFORMAT", 0,
                   std::to_string(format) + " is not a coordinate layout (known: " + known + ")");
}

// One line, flushed: the run goes on at once, perhaps for a long time.
void say_running_headless(const Session& session, const Display& display) {
  std::ostream& out = session.units.console_out != nullptr ? *session.units.console_out : std::cout;
  out << "atomreel: " << display.unavailable_text() << ", running headless"
      << session.headless_hint << std::endl;
}

// The display mode, the window (or none: a display that cannot open leaves the
// run headless) and the screen constants.
void enter_graphics(Session& session) {
  if (!open_graphics(session.settings, session.units, session.display, session.framebuffer,
                     session.screen)) {
    say_running_headless(session, *session.display);
    session.display = nullptr;
    session.headless = true;
  }
  setup_screen_geometry(session.settings, session.framebuffer, session.screen);
}

void show_title_screen(Session& session) {
  Framebuffer& fb = session.framebuffer;
  fb.set_active_page(0);
  fill_screen(fb, session.screen, 0);
  if (session.settings.INTROTEXT == 1) draw_intro_texts(session.settings, session.screen, fb);
  fb.set_visual_page(0);
}

// Start-up steps 1 to 10, with the layout told from the file's content when
// no control file chose it. Returns the frame count of the pre-read (the
// first block of stream input).
int start_up(Session& session) {
  Settings& s = session.settings;
  ViewHistory& h = session.history;
  set_default_settings(s);
  reset_history_defaults(h);
  read_controls(s, starting_view_of(session), session.answers, session.units);
  choose_input_format(s, session.units);
  if (!input_format_known(s.INPUTFORMAT)) unknown_input_format(s.INPUTFORMAT);
  warn_about_cell_display(s, session.units, input_format_gives_cell(s.INPUTFORMAT));
  enter_graphics(session);
  show_title_screen(session);
  const int count = preread_coordinates(s, session.frame, session.units);
  fit_view(s, session.screen, session.frame.extents, session.view);
  prepare_bond_types(s, session.frame, session.bonds);
  h.history_active = 0;
  check_initial_view(h.history_active, h.rotation_history(1), h.translation_history(1));
  h.history_count = 0;
  if (s.IWAIT0 != 0) pause_unless_key(s.IWAIT0, session.keys);
  session.run.page_counter = 0;
  session.run.frame_step_direction = 0;
  return count;
}

// At most the first 60 characters of a text quoted in a message ("..." says
// that more followed): a line of megabytes must not make a message of them.
std::string quoted_part(std::string_view text) {
  constexpr std::size_t limit = 60;
  return text.size() > limit ? std::string(text.substr(0, limit)) + "..." : std::string(text);
}

// One free-format integer: the number of frames of the pass (or of the next
// block of a stream). A stream that ends where the next block would begin has
// simply finished: that is a normal end (stream_finished), not a fault.
int32_t read_frame_count(TextSource& source, bool* stream_finished = nullptr) {
  ListRead read(source);
  int32_t count = 0;
  const ReadStatus status = read.read(count);
  if (status == ReadStatus::ok) return count;
  if (status == ReadStatus::end_of_input && stream_finished != nullptr) {
    *stream_finished = true;
    return 0;
  }
  if (status == ReadStatus::end_of_input) {
    throw InputError(source.name(), 0, "the input ended where the number of frames was expected");
  }
  const std::string text = status == ReadStatus::ended ? "/" : quoted_part(read.last_bad_text());
  throw InputError(source.name(), source.line_number(),
                   "the number of frames is not a whole number: \"" + text + "\"");
}

int32_t frame_count_of_pass(Session& session, bool first_pass, int preread_count) {
  const Settings& s = session.settings;
  TextSource& source = coordinate_source(s, session.units);
  int32_t count = 1;
  if (stream_input(session)) {
    if (first_pass) {
      count = preread_count;
    } else if (s.INPUTFORMAT <= 10) {
      bool stream_finished = false;
      count = read_frame_count(source, &stream_finished);
      if (stream_finished) {
        show_exit_screen(session);
        throw ProgramEnd{0};
      }
    }
  } else {
    if (!source.rewind()) {
      throw InputError(source.name(), 0,
                       "the coordinate input cannot be read from its start again");
    }
    if (s.INPUTFORMAT <= 10) {
      count = read_frame_count(source);
    } else if (s.INPUTFORMAT > 20 && s.NFRAMEIN == 0) {
      count = count_zmatrix_frames(s, session.frame, session.units);
    }
  }
  if (s.NFRAMEIN != 0) count = s.NFRAMEIN;
  if (count <= 0) {
    throw InputError(
        source.name(), 0,
        "the number of frames is " + std::to_string(count) + ": there is no frame to show");
  }
  return count;
}

// View history, depth order, bonds and projection of the frame in the arrays,
// then the picture on the hidden page, shown complete.
void prepare_and_show(Session& session) {
  Settings& s = session.settings;
  RunState& run = session.run;
  if (session.history.history_active == 1) {
    replay_view_history(s, session.history, session.frame, run.frame_index);
  }
  if (s.NEEDTOSORT == 1)
    depth_sort(s, session.screen, session.view, session.frame, session.sort_work);
  find_bonds(s, session.frame, run.frame_index, session.bond_work, session.bonds);
  project_atoms(s, session.screen, session.view, session.frame, session.projected);
  if (s.IWAIT != 0) pause_unless_key(s.IWAIT, session.keys);
  redraw(session);
  show_frame_in_title(session);
}

// While stepping, and at the last frame unless IFOREVER, the run waits for a
// key; otherwise it only looks whether one is waiting.
void read_keyboard(Session& session) {
  RunState& run = session.run;
  const Settings& s = session.settings;
  if (s.IUSEDIRECT == 1 && run.frame_step_direction != 0) {
    run.key_code = wait_key(session);
  } else if (run.frame_index == run.pass_frame_count && s.IFOREVER != 1) {
    run.key_code = wait_key(session);
    if (run.key_code == key::space || run.key_code == key::enter) run.key_code = key::none;
  } else {
    run.key_code = poll_key(session);
  }
}

// Show the frame, read the keyboard and act; frames stepped to with F and B
// are shown in turn without advancing the pass.
void show_frame(Session& session) {
  RunState& run = session.run;
  do {
    prepare_and_show(session);
    read_keyboard(session);
    if (run.key_code != key::none) handle_key(session);
  } while (session.settings.IUSEDIRECT == 1 && is_frame_step_key(run.key_code));
}

bool skipped_by_nshow(const Session& session, bool shown_in_pass) {
  const RunState& run = session.run;
  const int32_t n = session.settings.NSHOW;
  if (n <= 1 || run.frame_index % n == 0) return false;
  return shown_in_pass || run.frame_index != run.pass_frame_count;
}

void run_pass(Session& session, bool first_pass) {
  RunState& run = session.run;
  bool shown_in_pass = false;
  for (run.frame_index = 1; run.frame_index <= run.pass_frame_count; ++run.frame_index) {
    const bool held_by_preread = stream_input(session) && first_pass && run.frame_index == 1;
    if (!held_by_preread &&
        !read_frame(session.settings, session.frame, session.units, run.frame_index)) {
      show_exit_screen(session);  // the stream has finished: a normal end
      throw ProgramEnd{0};
    }
    if (skipped_by_nshow(session, shown_in_pass)) continue;
    shown_in_pass = true;
    run.current_frame = run.frame_index;
    run.frame_step_direction = 0;
    show_frame(session);
  }
}

void end_pass(Session& session) {
  const Settings& s = session.settings;
  count_pass_in_title(session);
  if (s.ICLOSEOPEN == 1 && !stream_input(session) && !session.units.coordinate.reopen()) {
    throw InputError(session.units.coordinate_file_name, 0,
                     "the coordinate file cannot be opened again");
  }
  if (stream_input(session) && session.run.pass_frame_count > 1) {
    show_exit_screen(session);
    throw ProgramEnd{0};
  }
}

}  // namespace

void main_sequence(Session& session) {
  const int preread_count = start_up(session);
  for (bool first_pass = true;; first_pass = false) {
    session.run.pass_frame_count = frame_count_of_pass(session, first_pass, preread_count);
    run_pass(session, first_pass);
    end_pass(session);
  }
}

}  // namespace atomreel
