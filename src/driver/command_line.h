// The command line: atomreel [options] [COORDINATE-FILE [CONTROL-FILE]].
// With no arguments the run is exactly the console dialogue; every option is
// an addition for batch runs and modern screens. Mistakes are UsageErrors
// (exit status 2) raised before anything runs.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/capacity.h"
#include "core/version.h"

namespace atomreel {

inline constexpr int default_movie_fps = 25;

struct CommandLine {
  bool headless = false;
  bool have_keys = false;
  std::string keys;        // the script as given; "@FILE" names a file holding it
  std::string record_dir;  // empty: no recording
  std::string screenshot;  // empty: no screenshot
  int scale = 0;           // 0: the display's own initial size
  std::string journal;     // empty: no key journal
  bool terminal = false;   // the picture in the terminal instead of a window
  std::string movie;       // empty: no movie; else .mp4, .webm or .gif
  int fps = 0;             // pictures per second of the movie (the default once a movie is named)
  int mode = 0;            // --mode N: the normal mode to animate; 0: none
  int threads = 0;         // 0: as the machine allows; 1: one thread; 2: frames read ahead
  Capacities capacities;   // --max-atoms, --max-frames: the tables' sizes
  bool help = false;
  bool version = false;
  bool have_coordinate = false;
  std::string coordinate;  // answers the first question of the dialogue
  bool have_control = false;
  std::string control;  // answers the second
};

// args excludes the program name. Options may come before, between or after
// the file names; "--" ends the options. Both "--opt VALUE" and "--opt=VALUE".
CommandLine parse_command_line(const std::vector<std::string>& args);

// The key script text: the argument itself, or the contents of FILE for
// "@FILE" (a UsageError when it cannot be read).
std::string key_script_text(const std::string& keys_argument);

// For the line that says no window could open: "; --terminal shows ..." when
// the window was all the run had (no key script, recorded pictures,
// screenshot or movie), so the run would end with nothing shown; else "".
std::string_view headless_hint(const CommandLine& line);

void write_usage(std::ostream& out);  // --help
void write_version(std::ostream& out);
// The one line printed after a usage error.
inline constexpr std::string_view usage_hint = "Try 'atomreel --help' for more information.";

}  // namespace atomreel
