// Start-up: control files at the fixed places, the banner, the console
// dialogue for the coordinate and control files (or the same answers from
// the command line), then finish_settings. Departures: the end of standard
// input ends the dialogue with an error instead of asking forever, an answer
// of 50 characters without a blank asks again, only the last part of a path
// decides whether a name has an extension ("../water" still gets .dat), a
// name without extension that is neither NAME.dat nor NAME.xyz is tried as it
// is, a file that exists but cannot be read is an input error, not a missing
// one, and a name the program tries on its own (the fixed places, the added
// extensions) must be a regular file: anything else there is skipped with a
// warning, where a named pipe would wait for ever. A control file without a
// CNTRL group is named in a warning. Given on the command line, a coordinate
// file with an extension finds its control file beside it too, and the
// control file found is named on the console.
#include "settings/control_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/version.h"
#include "platform/console_line.h"
#include "settings/finish_settings.h"
#include "settings/namelist.h"

namespace atomreel {
namespace {

#if defined(__linux__)
constexpr std::string_view banner_platform = "Linux";
#elif defined(__APPLE__)
constexpr std::string_view banner_platform = "macOS";
#else
constexpr std::string_view banner_platform = "Unix";
#endif

constexpr std::array<std::string_view, 23> help_lines = {
    "",
    "Atomreel is a program for animation of molecular coordinate data.",
    "The program displays a sequence of frames",
    "      (e.g. MD trajectories or normal modes vibrations)",
    " or single frames",
    "      (e.g. crystal structures).",
    "",
    "Only one input file is compulsory: the coordinate input file.",
    "",
    "The required contents of the input file (free format):",
    " No. of frames",
    "   No. of atoms in frame 1",
    "     x1 y1 z1  Z1",
    "     x2 y2 z2  Z2",
    "     ...",
    "   No. of atoms in frame 2",
    "     x1 y1 z1  Z1",
    "     x2 y2 z2  Z2",
    "     ...",
    "",
    "where xi,yi,zi are the coordinates of atom i (default in angstrom)",
    "and Zi is the atomic number of atom i.",
    "",
};
static_assert(help_lines.size() == 23);

constexpr std::string_view coordinate_prompt = " Enter coordinate file name: ";
constexpr std::string_view control_prompt = " Enter control file name (if any): ";
constexpr std::string_view stream_input_warning =
    "Warning: ireadstdinp=1: the coordinates come from standard input; the file names given are"
    " not used.";
constexpr std::size_t answer_length = 50;  // the answer buffer of the dialogue
constexpr std::string_view no_group_warning =
    " holds no CNTRL group ($CNTRL ... $END or &CNTRL ... /), so no setting was taken from it";
constexpr std::string_view answer_too_long =
    " The answer is too long: a name has at most 49 characters.";

constexpr std::array<std::string_view, 2> coordinate_extensions = {".dat", ".xyz"};
constexpr std::array<std::string_view, 2> control_extensions = {".inp", ".ctl"};

// What the dialogue reads and fills.
struct Dialogue {
  Settings& settings;
  StartingView start;
  const DialogueAnswers& answers;
  Units& units;
};

// The places searched before the dialogue; later files override earlier ones.
std::vector<std::string> fixed_places() {
  std::vector<std::string> places = {
      "/usr/lib/atomreel.ctl",
      "/usr/bin/X11/atomreel.ctl",
      "/usr/local/lib/atomreel.ctl",
      "/usr/local/bin/atomreel.ctl",
  };
  // Without a home directory that place is simply left out.
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') places.push_back(std::string(home) + "/atomreel.ctl");
  places.emplace_back("atomreel.ctl");
  return places;
}

// Opens path on source; false when nothing is there. A file that is there
// but cannot be read (a folder, no read permission) is an input error naming
// it: taking it for a missing one would drop its settings without a word. A
// folder on the way that may not be searched hides whether the file is there
// at all (another user's home folder): that counts as missing. With
// FileKind::regular, what is there but is no regular file is skipped with a
// warning.
bool open_if_present(Dialogue& session, TextSource& source, const std::string& path,
                     FileKind kind) {
  if (source.open_file(path, kind)) return true;
  if (!source.refused_kind().empty()) {
    console_line(session.units, "Warning: skipped " + path + ": it is " +
                                    std::string(source.refused_kind()) + ", not a regular file");
    return false;
  }
  const int error = source.open_error();
  if (error == ENOENT || error == ENOTDIR) return false;
  struct stat st {};
  if (error == EACCES && ::stat(path.c_str(), &st) != 0) return false;
  throw InputError(path, 0, std::string("cannot be read: ") + std::strerror(error));
}

// How a control file is read: whether it stays on unit 2 for the later PS
// reads, what it must be, and whether the console is told it is read.
struct ControlRead {
  bool keep_open;
  FileKind kind;
  bool announce = false;
};

// Reads the CNTRL group of a control file that exists; a missing file is
// skipped without a message, one without the group is named in a warning.
// True when the file was there.
bool read_control_file(Dialogue& session, const std::string& name, ControlRead how) {
  TextSource& control = session.units.control;
  if (!open_if_present(session, control, name, how.kind)) return false;
  if (how.announce) console_line(session.units, "atomreel: reading control file " + name);
  if (!read_cntrl_group(control, session.settings, session.start)) {
    console_line(session.units, "Warning: " + name + std::string(no_group_warning));
  }
  if (!how.keep_open) control.close();
  return true;
}

// One answer, cut to the length of the answer buffer, trailing blanks off.
std::string read_answer(Dialogue& session, std::string_view prompt) {
  console_line(session.units, prompt);
  std::string_view line;
  if (!session.units.console_in.is_open() || !session.units.console_in.next_line(line)) {
    throw InputError("standard input", 0, "input ended during the start-up dialogue");
  }
  line = line.substr(0, std::min(line.size(), answer_length));
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return std::string(line);
}

// Where the last part of a path begins: a "." in a folder name is no extension.
std::size_t last_part(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

bool has_extension(std::string_view name) {
  return name.find('.', last_part(name)) != std::string_view::npos;
}

// "examples/water_md.xyz" -> "examples/water_md": the name the control files
// beside a coordinate file are made from. The dot of a hidden name (".traj")
// begins no extension.
std::string without_extension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot <= last_part(name) ? name : name.substr(0, dot);
}

bool open_coordinate_file(Dialogue& session, const std::string& path, FileKind kind) {
  if (!open_if_present(session, session.units.coordinate, path, kind)) return false;
  session.units.coordinate_file_name = path;
  return true;
}

// A name without extension: NAME.dat, NAME.xyz, then the name itself, which
// is taken only when it is no folder (a folder "traj" beside "traj.dat" is
// common, and is no answer).
bool open_without_extension(Dialogue& session, const std::string& name) {
  for (std::string_view ext : coordinate_extensions) {
    if (open_coordinate_file(session, name + std::string(ext), FileKind::regular)) return true;
  }
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
  return open_coordinate_file(session, name, FileKind::any);
}

// The control file beside a coordinate file: NAME.inp, then NAME.ctl, never
// the coordinate file itself. Names given on the command line say which was
// read (the console dialogue keeps its own words).
void read_matching_control_file(Dialogue& session, const std::string& name, bool announce) {
  for (std::string_view ext : control_extensions) {
    const std::string path = name + std::string(ext);
    if (path == session.units.coordinate_file_name) continue;
    if (read_control_file(session, path, {true, FileKind::regular, announce})) return;
  }
}

// The answer to the second question: a blank answer or a missing file means
// no dialogue control file, without a message.
void ask_control_file(Dialogue& session) {
  const std::string answer = read_answer(session, control_prompt);
  if (!answer.empty()) read_control_file(session, answer, {true, FileKind::any});
}

// A control file named on the command line must exist: a typing slip is
// reported before anything runs, never taken as "no control file". A named
// pipe is read as named.
void read_given_control_file(Dialogue& session) {
  const std::string& name = session.answers.control;
  if (name.empty()) return;
  if (!read_control_file(session, name, {true, FileKind::any})) {
    throw UsageError("control file not found: " + name);
  }
}

// The first answer from the command line. With an extension and no control
// file given, the second question is not asked: batch runs must not wait
// on the console; the control file beside it is read instead, as for a
// name without extension.
void open_given_coordinate_file(Dialogue& session) {
  const std::string& name = session.answers.coordinate;
  if (name.empty()) throw UsageError("the coordinate file name is empty");
  if (has_extension(name)) {
    if (!open_coordinate_file(session, name, FileKind::any)) {
      throw UsageError("coordinate file not found: " + name);
    }
  } else if (!open_without_extension(session, name)) {
    throw UsageError("coordinate file not found: no file " + name + ".dat, " + name +
                     ".xyz or " + name);
  }
  if (session.answers.have_control) {
    read_given_control_file(session);
  } else {
    read_matching_control_file(session, without_extension(name), true);
  }
}

// One pass of the first question; false asks again.
bool try_coordinate_answer(Dialogue& session) {
  const std::string answer = read_answer(session, coordinate_prompt);
  if (answer == "?" || answer == "help") {
    if (session.units.console_out != nullptr) show_help_text(*session.units.console_out);
    return false;
  }
  const std::size_t blank = answer.find(' ');
  // A full buffer without a blank may be a name cut short: never guess.
  if (blank == std::string::npos && answer.size() >= answer_length) {
    console_line(session.units, answer_too_long);
    return false;
  }
  const std::string name = answer.substr(0, blank);
  if (name.empty()) return false;
  if (!has_extension(name)) {
    if (!open_without_extension(session, name)) return false;
    if (session.answers.have_control) {
      read_given_control_file(session);
    } else {
      read_matching_control_file(session, name, false);
    }
    return true;
  }
  if (!open_coordinate_file(session, answer, FileKind::any)) return false;
  if (session.answers.have_control) {
    read_given_control_file(session);
  } else {
    ask_control_file(session);
  }
  return true;
}

}  // namespace

void write_banner(std::ostream& out) {
  out << '\n'
      << " Welcome to Atomreel, the molecular animation program.\n"
      << " Version " << program_version << " for " << banner_platform << ".\n"
      << '\n';
  out.flush();
}

void show_help_text(std::ostream& out) {
  for (std::string_view line : help_lines) out << line << '\n';
  out.flush();
}

void read_controls(Settings& settings, StartingView start, const DialogueAnswers& answers,
                   Units& units) {
  Dialogue session{settings, start, answers, units};
  for (const std::string& place : fixed_places()) {
    read_control_file(session, place, {false, FileKind::regular});
  }
  if (session.settings.ISKIPHEAD != 1 && session.units.console_out != nullptr) {
    write_banner(*session.units.console_out);
  }
  if (session.settings.IREADSTDINP == 1) {
    if (session.answers.have_coordinate || session.answers.have_control) {
      console_line(session.units, stream_input_warning);
    }
    // The coordinates come through the console's own buffer (coordinate_source).
    if (!session.units.console_in.is_open()) {
      session.units.console_in.open_descriptor(0, "standard input");
    }
  } else if (session.answers.have_coordinate) {
    open_given_coordinate_file(session);
  } else {
    while (!try_coordinate_answer(session)) {
    }
  }
  finish_settings(settings, start.ROTATE, units);
}

}  // namespace atomreel
