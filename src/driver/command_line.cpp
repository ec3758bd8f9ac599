// The command-line parser, the --help text and the --keys @FILE loader.
// Options are looked up in one table; a value may follow as the next word or
// after "=". A repeated option keeps its last value, as most tools do.
#include "driver/command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ostream>
#include <string>

#include "core/capacity.h"
#include "core/errors.h"
#include "driver/key_summary.h"
#include "platform/movie_writer.h"

namespace atomreel {

namespace {

constexpr std::size_t key_script_limit = std::size_t{64} << 20;

enum class OptionId {
  headless,
  keys,
  record,
  screenshot,
  scale,
  journal,
  terminal,
  movie,
  fps,
  mode,
  threads,
  max_atoms,
  max_frames,
  help,
  version
};

struct OptionSpec {
  std::string_view name;
  OptionId id;
  bool takes_value;
};

constexpr std::array<OptionSpec, 16> option_table = {{
    {"--headless", OptionId::headless, false},
    {"--keys", OptionId::keys, true},
    {"--record", OptionId::record, true},
    {"--screenshot", OptionId::screenshot, true},
    {"--scale", OptionId::scale, true},
    {"--journal", OptionId::journal, true},
    {"--terminal", OptionId::terminal, false},
    {"--movie", OptionId::movie, true},
    {"--fps", OptionId::fps, true},
    {"--mode", OptionId::mode, true},
    {"--threads", OptionId::threads, true},
    {"--max-atoms", OptionId::max_atoms, true},
    {"--max-frames", OptionId::max_frames, true},
    {"--help", OptionId::help, false},
    {"-h", OptionId::help, false},
    {"--version", OptionId::version, false},
}};
static_assert(option_table.size() == 16);

constexpr int max_scale = 16;
constexpr int max_fps = 120;
constexpr int max_mode = 3 * largest_atom_capacity;  // no molecule has more vibrations
constexpr int max_threads = 2;  // the main thread and the one that reads ahead

const OptionSpec* find_option(std::string_view name) {
  for (const OptionSpec& o : option_table) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

int parse_count(std::string_view option, const std::string& text, int max, int min = 1) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < min || value > max) {
    throw UsageError(std::string(option) + " needs a whole number from " + std::to_string(min) +
                     " to " + std::to_string(max) + ", not \"" + text + "\"");
  }
  return value;
}

std::string needs_file(std::string_view option, const std::string& value) {
  if (value.empty()) throw UsageError(std::string(option) + " needs a file name");
  return value;
}

std::string movie_file(const std::string& value) {
  if (movie_format_of(value) == MovieFormat::none) {
    throw UsageError("--movie needs a file name ending in .mp4, .webm or .gif, not \"" + value +
                     "\"");
  }
  return value;
}

void set_option(CommandLine& line, OptionId id, const std::string& value) {
  switch (id) {
    case OptionId::headless:
      line.headless = true;
      break;
    case OptionId::keys:
      line.have_keys = true;
      line.keys = value;
      break;
    case OptionId::record:
      if (value.empty()) throw UsageError("--record needs a folder name");
      line.record_dir = value;
      break;
    case OptionId::screenshot:
      line.screenshot = needs_file("--screenshot", value);
      break;
    case OptionId::scale:
      line.scale = parse_count("--scale", value, max_scale);
      break;
    case OptionId::journal:
      line.journal = needs_file("--journal", value);
      break;
    case OptionId::terminal:
      line.terminal = true;
      break;
    case OptionId::movie:
      line.movie = movie_file(value);
      break;
    case OptionId::fps:
      line.fps = parse_count("--fps", value, max_fps);
      break;
    case OptionId::mode:
      line.mode = parse_count("--mode", value, max_mode);
      break;
    case OptionId::threads:
      line.threads = parse_count("--threads", value, max_threads);
      break;
    case OptionId::max_atoms:
      line.capacities.atoms =
          parse_count("--max-atoms", value, largest_atom_capacity, default_atom_capacity);
      break;
    case OptionId::max_frames:
      line.capacities.frames =
          parse_count("--max-frames", value, largest_frame_capacity, default_frame_capacity);
      break;
    case OptionId::help:
      line.help = true;
      break;
    case OptionId::version:
      line.version = true;
      break;
  }
}

void add_file(CommandLine& line, const std::string& word) {
  if (!line.have_coordinate) {
    line.have_coordinate = true;
    line.coordinate = word;
  } else if (!line.have_control) {
    line.have_control = true;
    line.control = word;
  } else {
    throw UsageError("too many file names: \"" + word +
                     "\" (give a coordinate file and at most one control file)");
  }
}

void check_combinations(CommandLine& line) {
  if (line.terminal && line.headless) {
    throw UsageError("--terminal and --headless exclude each other");
  }
  if (line.fps != 0 && line.movie.empty()) throw UsageError("--fps needs --movie");
  if (!line.movie.empty() && line.fps == 0) line.fps = default_movie_fps;
}

// One option word (and its value from the next word when needed); returns the
// index of the last word used.
std::size_t take_option(CommandLine& line, const std::vector<std::string>& args, std::size_t i) {
  const std::string& word = args[i];
  const std::size_t eq = word.find('=');
  const std::string name = word.substr(0, eq);
  const OptionSpec* option = find_option(name);
  if (option == nullptr) throw UsageError("unknown option " + name);
  if (!option->takes_value) {
    if (eq != std::string::npos) throw UsageError(name + " takes no value");
    set_option(line, option->id, "");
    return i;
  }
  if (eq != std::string::npos) {
    set_option(line, option->id, word.substr(eq + 1));
    return i;
  }
  if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
  set_option(line, option->id, args[i + 1]);
  return i + 1;
}

// Sized by their lines, so a line added is never a line cut.
constexpr auto usage_head = std::to_array<std::string_view>({
    "Usage: atomreel [options] [COORDINATE-FILE [CONTROL-FILE]]",
    "",
    "Animates molecular coordinate data (trajectories, normal modes, geometry",
    "steps, crystal cells) as shaded discs and bonds. Single keys turn, move and",
    "zoom the view; M shows the keys on screen, Esc ends the run.",
    "",
    "With no file names the program asks for them on the console. COORDINATE-FILE",
    "answers the first question (a name without \".\" gets .dat or .xyz and finds",
    "NAME.inp or NAME.ctl as its control file); CONTROL-FILE answers the second.",
    "A file named here that does not exist is an error.",
    "",
    "Options:",
    "  --headless         draw in memory only: no window, no sound",
    "  --keys SCRIPT      take the keys from SCRIPT instead of the keyboard;",
    "                     --keys @FILE reads the script from FILE",
    "  --record DIR       write every picture shown as DIR/picture-NNNNNN.png",
    "                     (numbered from 000001; the title screen is the first);",
    "                     a DIR that already holds picture-*.png files is refused",
    "  --screenshot FILE  write the picture on view when the run ends as a PNG",
    "                     file (the one before the \"Exiting ...\" picture)",
    "  --scale N          initial window size: N times the picture size (1-16),",
    "                     shrunk to the screen when it would not fit",
    "  --terminal         show the picture in this terminal (24-bit colour, two",
    "                     pixel rows per character) and read the keys from it",
    "  --journal FILE     write every key received to FILE as a key script, with",
    "                     <idle:N> for the pictures between; --keys @FILE replays",
    "                     the session picture by picture",
    "  --movie FILE       encode every picture shown into FILE (.mp4, .webm or",
    "                     .gif, by its extension) with ffmpeg; FILE's folder must",
    "                     exist and be writable",
    "  --fps N            pictures per second of the movie (1-120, default 25)",
    "  --mode N           animate normal mode N of a Gaussian, ORCA or Molden file",
    "                     (20 frames of one period; without it the modes are listed)",
    "  --threads N        1: read, prepare and draw every frame on one thread (a",
    "                     testing aid: the pictures are the same); 2: read and",
    "                     prepare the next frames on a second thread while one is",
    "                     drawn. Without it, 2 where more than one core is free",
    "                     and --max-atoms is at most 20000;",
    "                     only runs whose keys come from --keys or from nobody",
    "                     (--headless) read ahead, and never stream input or",
    "                     ICLOSEOPEN = 1",
    "  --max-atoms N      hold frames of up to N atoms, cell points included",
    "                     (1600 to 1000000, default 1600); memory grows with N,",
    "                     about 0.8 KiB per atom",
    "  --max-frames N     keep up to N frames for stepping with F and B (10000 to",
    "                     100000000, default 10000); 4 bytes per frame",
    "  --help             show this text",
    "  --version          show the version",
    "",
    "Keys (letters act in either case, except h j k l i o: lower case only):",
});
constexpr auto usage_tail = std::to_array<std::string_view>({
    "",
    "Key scripts:",
    "  A printable character other than < and white space is the key of that",
    "  character. <Name> is a named key (names ignore case): <Esc> <Enter>",
    "  <Space> <Home> <Up> <Down> <Left> <Right> <PgUp> <PgDn> <C-Up> <C-Down>",
    "  <C-Left> <C-Right> <C-KP+> <C-KP-> <C-KP/> <C-KP*>, and <lt> for <.",
    "  <code:N> is the key of code N (1 to 255, -1 to -255 for extended keys).",
    "  <idle:N> lets the next N polls find no key (N more pictures pass).",
    "  White space is ignored. When the script is used up every further key is",
    "  Esc, so a scripted run always ends.",
    "",
    "Example:",
    "  atomreel --headless --keys '<idle:3><Right><Right><Space>PW<Esc>' water.dat",
    "  lets three pictures pass, turns the view twice, leaves the step run, writes",
    "  a PostScript snapshot and a settings dump, and ends.",
    "  atomreel --journal session.keys water.dat",
    "  atomreel --headless --keys @session.keys --movie session.mp4 water.dat",
    "  explores in the window, then makes a movie of exactly what was shown.",
    "",
    "Mouse (in the window, and in a terminal that reports it): a left drag turns",
    "(an arrow key per DEGREE pixels), a right or Shift+left drag moves (h j k l",
    "per TRANS angstrom), a middle or Ctrl+left drag turns about the axis toward",
    "you (- and +), and a wheel notch zooms like ( or ). The keys made go into the",
    "journal as keys. F11 or Alt+Enter: the window full screen and back.",
    "",
    "In the terminal, [ and ] halve and double the moving step and i and o move",
    "toward and away from you where the terminal does not report Ctrl with the",
    "keypad keys.",
    "",
    "Files written into the current folder: atomreel.dac (scratch file of all",
    "frames), atomreel.ps1 ... atomreel.ps9, atomreel.ps (snapshots, key P) and",
    "atomreel.out, atomreel.ou2 ... (settings dumps, key W).",
    "",
    "Exit status: 0 normal end, 1 error in an input file or in writing an output",
    "(a movie ffmpeg could not make included), 2 error on the command line.",
    "",
});

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine line;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (!options_ended && word == "--") {
      options_ended = true;
    } else if (!options_ended && word.size() > 1 && word[0] == '-') {
      i = take_option(line, args, i);
    } else {
      add_file(line, word);
    }
  }
  check_combinations(line);
  return line;
}

// Read through the descriptor, so that what is no file to read (a folder)
// fails with its reason instead of reading as an empty script; a pipe is
// read to its end. Far more than any session's journal is refused, so an
// endless source cannot take all memory.
std::string key_script_text(const std::string& keys_argument) {
  if (keys_argument.empty() || keys_argument[0] != '@') return keys_argument;
  const std::string path = keys_argument.substr(1);
  const std::string what = "cannot read the key script file \"" + path + "\"";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw UsageError(what);
  std::string text;
  std::array<char, 65536> chunk{};
  for (;;) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || text.size() > key_script_limit) {
      const int error = n < 0 ? errno : 0;
      ::close(fd);
      throw UsageError(what + ": " + (error != 0 ? std::strerror(error) : "it is longer than 64 MiB"));
    }
    if (n == 0) break;
    text.append(chunk.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

std::string_view headless_hint(const CommandLine& line) {
  const bool window_only = !line.headless && !line.terminal && !line.have_keys &&
                           line.record_dir.empty() && line.screenshot.empty() &&
                           line.movie.empty();
  if (!window_only) return "";
  return "; --terminal shows the picture in this terminal, --record DIR keeps the pictures";
}

void write_usage(std::ostream& out) {
  for (std::string_view l : usage_head) out << l << '\n';
  write_key_summary(out);
  for (std::string_view l : usage_tail) out << l << '\n';
}

void write_version(std::ostream& out) { out << "atomreel " << program_version << '\n'; }

}  // namespace atomreel
