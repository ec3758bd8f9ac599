// The program's top level: the start-up steps once, in their fixed order, then
// passes over the frames until the user ends the run (or a stream of more than
// one frame per block ends). Two choices of our own: a pass whose frame count
// is 0 or less ends the run with an input error instead of repeating empty
// passes without end, and when NSHOW would skip every frame of a pass its last
// frame is shown, so the run never spins without a picture or a key read.
// Where the run allows it, the frames are read and prepared ahead on a second
// thread (frame_pipeline.h) and taken here in their turn; the pictures, the
// files and the messages are the same either way.
#include "driver/main_sequence.h"

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "driver/command_handler.h"
#include "driver/frame_pipeline.h"
#include "driver/frame_preparation.h"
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
#include "platform/console_line.h"
#include "platform/key_pause.h"
#include "render/display_setup.h"
#include "render/frame_drawing.h"
#include "render/screen_text.h"
#include "view/view_geometry.h"
#include "view/view_history.h"

namespace atomreel {

namespace {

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
  std::ostream& out = console_or_stdout(session.units);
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
  if (session.mode_option > 0) s.IMODE = session.mode_option;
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
  pause_unless_key(s.IWAIT0, session.keys);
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

// The formats read by their own headers count their frames exactly as the
// pre-read kept them, so the first pass takes the pre-read's count instead of
// reading the whole file again; a file that grows (ICLOSEOPEN) is counted
// anew, a file of no frame is counted for its message, and the two older
// scanned layouts keep their count before every pass.
bool preread_count_holds(const Settings& s) { return s.INPUTFORMAT >= 23 && s.ICLOSEOPEN != 1; }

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
      count = first_pass && preread_count > 0 && preread_count_holds(s)
                  ? preread_count
                  : count_zmatrix_frames(s, session.frame, session.units);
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

// View history, depth order, bonds and projection of the frame in the arrays
// (unless it was prepared ahead), then the picture on the hidden page, shown
// complete.
void prepare_and_show(Session& session, bool prepared) {
  Settings& s = session.settings;
  if (!prepared) {
    prepare_frame(s, session.history, session.screen, session.view, session.run.frame_index,
                  {session.sort_work, session.bond_work}, session.frame, session.bonds,
                  session.projected);
  }
  pause_unless_key(s.IWAIT, session.keys);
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
// are shown in turn without advancing the pass. True when a key was handled.
bool show_frame(Session& session, bool prepared) {
  RunState& run = session.run;
  bool key_handled = false;
  do {
    prepare_and_show(session, prepared);
    prepared = false;
    read_keyboard(session);
    if (run.key_code != key::none) {
      key_handled = true;
      handle_key(session);
    }
  } while (session.settings.IUSEDIRECT == 1 && is_frame_step_key(run.key_code));
  return key_handled;
}

enum class FrameTurn { skipped, shown, shown_prepared };

// Frame frame_index of the pass read here into the session's tables.
FrameTurn read_frame_here(Session& session, bool first_pass, bool shown_in_pass) {
  const RunState& run = session.run;
  const bool held_by_preread = stream_input(session) && first_pass && run.frame_index == 1;
  if (!held_by_preread &&
      !read_frame(session.settings, session.frame, session.units, run.frame_index)) {
    show_exit_screen(session);  // the stream has finished: a normal end
    throw ProgramEnd{0};
  }
  return skipped_by_nshow(session.settings.NSHOW, run.frame_index, run.pass_frame_count,
                          shown_in_pass)
             ? FrameTurn::skipped
             : FrameTurn::shown;
}

// Frame frame_index taken from the frames read ahead. One the second thread
// could not read on its own is read here, and so is every frame after it.
FrameTurn take_frame_read_ahead(Session& session, std::unique_ptr<FramePipeline>& ahead,
                                bool first_pass, bool shown_in_pass) {
  PreparedSlot& slot = ahead->take(session.run.frame_index);
  if (slot.read != SlotRead::frame) {
    ahead->return_to_taken_frame();
    ahead.reset();
    return read_frame_here(session, first_pass, shown_in_pass);
  }
  slot.console.pass_on(session.units.console_out);
  take_over_slot(slot, session);
  const bool shown = slot.shown;
  ahead->release();
  return shown ? FrameTurn::shown_prepared : FrameTurn::skipped;
}

void run_pass(Session& session, bool first_pass, std::unique_ptr<FramePipeline>& ahead) {
  RunState& run = session.run;
  bool shown_in_pass = false;
  if (ahead) ahead->begin_pass(session);
  for (run.frame_index = 1; run.frame_index <= run.pass_frame_count; ++run.frame_index) {
    const FrameTurn turn = ahead ? take_frame_read_ahead(session, ahead, first_pass, shown_in_pass)
                                 : read_frame_here(session, first_pass, shown_in_pass);
    if (turn == FrameTurn::skipped) continue;
    shown_in_pass = true;
    run.current_frame = run.frame_index;
    run.frame_step_direction = 0;
    const bool key_handled = show_frame(session, turn == FrameTurn::shown_prepared);
    if (key_handled && ahead) ahead->restart(session, run.frame_index + 1);
  }
  if (ahead) ahead->end_pass();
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
  std::unique_ptr<FramePipeline> ahead = make_frame_pipeline(session);
  for (bool first_pass = true;; first_pass = false) {
    session.run.pass_frame_count = frame_count_of_pass(session, first_pass, preread_count);
    run_pass(session, first_pass, ahead);
    end_pass(session);
  }
}

}  // namespace atomreel
