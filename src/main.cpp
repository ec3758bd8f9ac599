// atomreel: the command line, the devices of the run, and the exit status.
// Everything else happens in the driver; this file only wires it together.
#include <signal.h>

#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/errors.h"
#include "driver/command_line.h"
#include "driver/program_run.h"
#include "driver/session.h"
#include "platform/headless/headless_devices.h"
#include "platform/key_journal.h"
#include "platform/key_script.h"
#include "platform/movie_writer.h"
#include "platform/page_listeners.h"
#include "platform/picture_recorder.h"
#include "platform/signal_cleanup.h"
#include "platform/terminal/terminal_display.h"
#ifdef ATOMREEL_HAVE_SDL
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_speaker.h"
#endif

namespace atomreel {
namespace {

// Everything a run needs besides the Session, alive until the run has ended.
struct Devices {
  HeadlessDisplay headless_display;
  HeadlessKeys headless_keys;
  SilentSpeaker silent_speaker;
  std::unique_ptr<ScriptKeys> script_keys;
#ifdef ATOMREEL_HAVE_SDL
  std::unique_ptr<SdlDisplay> window;
  std::unique_ptr<SdlSpeaker> sdl_speaker;
  std::unique_ptr<SpeakerUnlessHeadless> speaker;
  std::unique_ptr<ScriptKeysInWindow> window_script_keys;
#endif
  std::unique_ptr<TerminalDisplay> terminal;
  std::unique_ptr<TerminalConsole> terminal_console;
  std::unique_ptr<KeyJournal> journal;  // after the key sources it reads from
  std::unique_ptr<PictureRecorder> recorder;
  std::unique_ptr<ScreenshotKeeper> screenshot;
  std::unique_ptr<MovieWriter> movie;
  std::unique_ptr<SessionDisplayListener> display_listener;
  PageListeners listeners;
};

// The picture and the keys in the terminal; the console lines go through
// it so they appear on the normal screen. Silent: the speaker would sound on
// a machine far from the user.
void wire_terminal(Session& session, Devices& d) {
  d.terminal = std::make_unique<TerminalDisplay>();
  d.terminal_console = std::make_unique<TerminalConsole>(*d.terminal);
  session.display = d.terminal.get();
  session.units.console_out = &d.terminal_console->out();
  if (!d.script_keys) session.keys = d.terminal.get();
}

// Headless devices first; a window, its keyboard and the speaker replace
// them when the program is built with SDL and --headless is not given, the
// terminal with --terminal.
void wire_display_and_keys(const CommandLine& line, Session& session, Devices& d) {
  session.display = &d.headless_display;
  session.keys = d.script_keys ? static_cast<KeySource*>(d.script_keys.get()) : &d.headless_keys;
  session.speaker = &d.silent_speaker;
  session.headless = true;
  if (line.headless) return;
  if (line.terminal) {
    wire_terminal(session, d);
    return;
  }
#ifdef ATOMREEL_HAVE_SDL
  d.window = std::make_unique<SdlDisplay>(line.scale);
  d.sdl_speaker = std::make_unique<SdlSpeaker>(std::cerr);
  d.speaker = std::make_unique<SpeakerUnlessHeadless>(session, *d.sdl_speaker);
  session.display = d.window.get();
  session.speaker = d.speaker.get();
  session.headless = false;
  if (d.script_keys) {
    d.window_script_keys = std::make_unique<ScriptKeysInWindow>(*d.script_keys, *d.window);
    session.keys = d.window_script_keys.get();
  } else {
    session.keys = d.window.get();
  }
#else
  std::cout << "atomreel: built without a window system, running headless"
            << headless_hint(line) << std::endl;
#endif
}

// The movie's checks come before the record folder is made, so a mistake in
// either leaves nothing behind.
void wire_pictures(const CommandLine& line, Session& session, Devices& d) {
  if (!line.movie.empty()) d.movie = std::make_unique<MovieWriter>(line.movie, line.fps);
  if (!line.record_dir.empty()) d.recorder = std::make_unique<PictureRecorder>(line.record_dir);
  if (!line.screenshot.empty()) d.screenshot = std::make_unique<ScreenshotKeeper>(line.screenshot);
  d.display_listener = std::make_unique<SessionDisplayListener>(session);
  d.listeners.add(d.display_listener.get());
  d.listeners.add(d.recorder.get());  // add() passes over the ones not made
  d.listeners.add(d.screenshot.get());
  d.listeners.add(d.movie.get());
  session.framebuffer.set_listener(&d.listeners);
}

// Last of all, so a mistake found in wiring leaves an earlier journal as it was.
void wire_journal(const CommandLine& line, Session& session, Devices& d) {
  if (line.journal.empty()) return;
  d.journal = std::make_unique<KeyJournal>(*session.keys, line.journal);
  session.keys = d.journal.get();
}

// ffmpeg's verdict, once the run (and the terminal) has ended.
int finish_movie(MovieWriter& movie, std::ostream& err, int status) {
  try {
    movie.finish();
  } catch (const OutputError& e) {
    err << e.what() << '\n';
    return status == 0 ? 1 : status;
  }
  if (movie.pictures_written() == 0 && status == 0) {
    err << "atomreel: no picture was shown, so no movie was written\n";
  }
  return status;
}

void wire_session(const CommandLine& line, Session& session, Devices& d) {
  session.units.console_out = &std::cout;
  session.units.console_in.open_descriptor(0, "standard input");
  session.answers.have_coordinate = line.have_coordinate;
  session.answers.coordinate = line.coordinate;
  session.answers.have_control = line.have_control;
  session.answers.control = line.control;
  session.headless_hint = headless_hint(line);
  session.mode_option = line.mode;
  session.threads = line.threads;
  // A script's keys, or none at all headless: nobody at the keyboard whose
  // key the next pictures would have to wait for.
  session.keys_unattended = line.have_keys || line.headless;
  if (line.have_keys) {
    d.script_keys = std::make_unique<ScriptKeys>(parse_key_script(key_script_text(line.keys)));
  }
  wire_display_and_keys(line, session, d);
  wire_pictures(line, session, d);
  wire_journal(line, session, d);
}

}  // namespace
}  // namespace atomreel

int main(int argc, char** argv) {
  using atomreel::CommandLine;
  using atomreel::OutputError;
  using atomreel::UsageError;
  // A console nobody reads any more (atomreel ... | head -n 1) is no reason
  // to end the run before its snapshots and dumps are written.
  ::signal(SIGPIPE, SIG_IGN);
  atomreel::install_signal_cleanup();
  CommandLine line;
  try {
    line = atomreel::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    atomreel::report_usage_error(e, std::cerr);
    return 2;
  }
  if (line.help) {
    atomreel::write_usage(std::cout);
    return 0;
  }
  if (line.version) {
    atomreel::write_version(std::cout);
    return 0;
  }
  // The Session holds every table of the run (megabytes, hundreds of them
  // at the largest capacities): on the heap, and refused in one line when
  // the machine cannot give that much.
  std::unique_ptr<atomreel::Session> session;
  try {
    session = std::make_unique<atomreel::Session>(line.capacities);
  } catch (const std::bad_alloc&) {
    std::cerr << "atomreel: not enough memory for the tables of " << line.capacities.atoms
              << " atoms and " << line.capacities.frames << " frames (--max-atoms, --max-frames)\n";
    return 1;
  }
  auto devices = std::make_unique<atomreel::Devices>();
  try {
    atomreel::wire_session(line, *session, *devices);
  } catch (const UsageError& e) {
    atomreel::report_usage_error(e, std::cerr);
    return 2;
  } catch (const OutputError& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  std::ostream& err = devices->terminal_console ? devices->terminal_console->err() : std::cerr;
  int status = atomreel::run_session(*session, devices->screenshot.get(), err);
  if (devices->movie) status = atomreel::finish_movie(*devices->movie, err, status);
  return status;
}
