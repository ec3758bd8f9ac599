// INPUTFORMAT 29, a VASP POSCAR or CONTCAR: the head, an optional Selective
// dynamics line, Direct or Cartesian, then one position a line; what a
// CONTCAR holds after the positions (velocities) is not read. The file is
// one frame, its comment the frame title. INPUTFORMAT 30, an XDATCAR: the
// head, then a "Direct configuration= N" block of positions per frame; with
// a variable cell the whole head comes again before every block. Its frame
// title is the configuration and the comment.
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "core/ascii_case.h"
#include "core/errors.h"
#include "core/fortran_numbers.h"
#include "input/coordinate_readers.h"
#include "input/vasp_head.h"

namespace atomreel {
namespace {

// "Direct configuration=     N" (Cartesian ones are read too).
bool is_configuration_line(std::string_view line) {
  std::size_t pos = 0;
  VaspCoordinates coordinates;
  return vasp_coordinates_of(next_word(line, pos), coordinates) &&
         starts_ignoring_case(next_word(line, pos), "configuration");
}

// What follows the "=" of a configuration line (or the word after
// "configuration"): its number.
std::string_view configuration_number(std::string_view line) {
  const std::size_t equals = line.find('=');
  std::size_t pos = 0;
  if (equals != std::string_view::npos) {
    pos = equals + 1;
    return next_word(line, pos);
  }
  next_word(line, pos);
  next_word(line, pos);
  return next_word(line, pos);
}

// ---- POSCAR ----

// The line after the counts: Selective dynamics (the flags after each
// position are not read), then the coordinates' letter.
bool read_coordinates_line(ReadContext& c, VaspCoordinates& coordinates) {
  std::string_view line;
  if (!next_ended_line(c, line)) return false;
  std::size_t pos = 0;
  std::string_view word = next_word(line, pos);
  if (!word.empty() && (word.front() == 'S' || word.front() == 's')) {
    if (!next_ended_line(c, line)) return false;
    pos = 0;
    word = next_word(line, pos);
  }
  if (!vasp_coordinates_of(word, coordinates)) {
    fail_at_line(c, "'Direct' or 'Cartesian' expected, found " + quoted_input(line));
  }
  return true;
}

// ---- XDATCAR ----

void set_configuration_title(ReadContext& c, std::string_view number) {
  constexpr std::string_view prefix = "configuration ";
  std::array<char, TextLine::length()> text{};
  std::size_t n = 0;
  const auto put = [&](std::string_view part) {
    const std::size_t k = std::min(part.size(), text.size() - n);
    std::memcpy(text.data() + n, part.data(), k);
    n += k;
  };
  put(prefix);
  put(number);
  const std::string_view comment = c.frame.head_title.trimmed();
  if (!comment.empty()) {
    put(": ");
    put(comment);
  }
  c.frame.frame_title.assign(std::string_view(text.data(), n));
}

// The first line of the frame: at the start of the file the comment (which
// may be blank); after a frame, blank lines are passed over.
bool first_line_of_frame(ReadContext& c, std::string_view& line, bool at_file_start) {
  if (at_file_start) return c.source.next_line(line);
  do {
    if (!c.source.next_line(line)) return false;
  } while (is_blank_line(line));
  return true;
}

// A head (whose comment is line) and the configuration line after it; false
// when the input ends inside them.
bool read_head_and_configuration(ReadContext& c, std::string_view& line) {
  if (!c.source.line_ended() || !read_vasp_head(c, line)) return false;
  if (!next_ended_line(c, line)) return false;
  if (!is_configuration_line(line)) {
    fail_at_line(c, "'Direct configuration=' expected, found " + quoted_input(line));
  }
  return true;
}

// The stages of the counter: the line of the head that comes next, then
// the configuration line, then (between blocks) either of them.
constexpr int32_t stage_comment = 0;
constexpr int32_t stage_scale = 1;  // 2 to 4: the lattice vectors
constexpr int32_t stage_species = 5;
constexpr int32_t stage_counts = 6;
constexpr int32_t stage_configuration = 7;
constexpr int32_t stage_between = 8;

// The atoms the counts line gives, as the head's reader takes them.
long counts_total(std::string_view line) {
  std::size_t pos = 0;
  long total = 0;
  for (std::string_view w = next_word(line, pos); !w.empty(); w = next_word(line, pos)) {
    int32_t atoms = 0;
    if (!parse_fortran_int(w, atoms) || atoms < 0) break;
    total += atoms;
  }
  return total;
}

}  // namespace

FrameOutcome read_frame_poscar(ReadContext& c) {
  if (c.frame_number > 1 && c.settings.IREADSTDINP != 1) {
    if (c.preread) return FrameOutcome::no_more_frames;  // one structure, one frame
    fail_at_line(c, "a POSCAR holds one frame; frame " + std::to_string(c.frame_number) +
                " was asked for (NFRAMEIN?)");
  }
  std::string_view line;
  if (!c.source.next_line(line)) {
    if (c.settings.IREADSTDINP == 1) return FrameOutcome::no_more_frames;
    fail_at_line(c, "End of file (the comment line of a POSCAR expected)");
  }
  VaspCoordinates coordinates = VaspCoordinates::direct;
  if (!c.source.line_ended() || !read_vasp_head(c, line) ||
      !read_coordinates_line(c, coordinates)) {
    fail_at_line(c, "the input ends inside the POSCAR's head");
  }
  if (c.settings.IFRAMETEXT == 1) c.frame.frame_title = c.frame.head_title;
  if (!read_vasp_positions(c, coordinates)) {
    fail_at_line(c, "the input ends after " + std::to_string(c.atom - 1) + " of the " +
                std::to_string(c.frame.head_atom_count) + " atoms");
  }
  return FrameOutcome::read;
}

FrameOutcome read_frame_xdatcar(ReadContext& c) {
  // A pass reads from the start of the file, where the comment comes first;
  // a stream goes on from the frame before.
  const bool at_file_start = c.frame_number == 1 && c.settings.IREADSTDINP != 1;
  std::string_view line;
  if (!first_line_of_frame(c, line, at_file_start)) {
    return no_further_frame(c, "End of file (a configuration expected)");
  }
  const long first_line = c.source.line_number();
  const bool head_known = !at_file_start && c.frame.head_atom_count > 0;
  if (is_configuration_line(line) && !head_known) {
    fail_at_line(c,
         "the head (comment, scale, lattice, symbols, counts) is missing before " + quoted_input(line));
  }
  if (!is_configuration_line(line) && !read_head_and_configuration(c, line)) {
    return cut_off_frame(c, first_line, "the input ends inside the XDATCAR's head");
  }
  if (!c.source.line_ended()) {
    return cut_off_frame(c, first_line, "the input ends inside the configuration line");
  }
  std::size_t pos = 0;
  VaspCoordinates coordinates = VaspCoordinates::direct;
  vasp_coordinates_of(next_word(line, pos), coordinates);
  if (c.settings.IFRAMETEXT == 1) set_configuration_title(c, configuration_number(line));
  if (!read_vasp_positions(c, coordinates)) {
    return cut_off_frame(c, first_line,
                         "the input ends after " + std::to_string(c.atom - 1) + " of the " +
                             std::to_string(c.frame.head_atom_count) + " atoms");
  }
  return FrameOutcome::read;
}

// Counts the configuration blocks whose positions are all there: the atom
// count comes from the head's counts line, the head's lines are passed in
// their order. A line the file ends in before its line end completes no
// frame (a last position line of three words does).
void count_xdatcar_line(std::string_view line, ScanState& state) {
  if (state.pending > 0) {
    if (line_cut_short(line, !state.line_unterminated, vasp_position_words)) {
      state.stop = true;
      return;
    }
    if (--state.pending == 0) ++state.count;
    return;
  }
  if (state.line_unterminated) {
    state.stop = true;
    return;
  }
  const auto start_block = [&] {
    state.pending = state.atoms_pending;
    state.stage = stage_between;
    if (state.pending == 0) state.stop = true;  // no counts seen: not a frame the reader takes
  };
  switch (state.stage) {
    case stage_comment:
      // Counting from the middle of a file (after the frames the pre-read
      // stored): a configuration line says another frame follows.
      if (is_configuration_line(line)) {
        ++state.count;
        return;
      }
      state.stage = stage_scale;
      return;
    case stage_species:
      if (is_vasp_counts_line(line)) {
        state.atoms_pending = counts_total(line);
        state.stage = stage_configuration;
      } else {
        state.stage = stage_counts;
      }
      return;
    case stage_counts:
      state.atoms_pending = counts_total(line);
      state.stage = stage_configuration;
      return;
    case stage_configuration:
      if (!is_configuration_line(line)) {
        state.stop = true;
        return;
      }
      start_block();
      return;
    case stage_between:
      if (is_blank_line(line)) return;
      if (is_configuration_line(line)) {
        start_block();
        return;
      }
      state.stage = stage_scale;
      return;
    default:
      ++state.stage;  // the scale and the lattice vectors
      return;
  }
}

bool starts_as_poscar(std::string_view head, const Settings&) {
  const std::optional<std::string_view> rest = after_vasp_head(head);
  if (!rest) return false;
  std::size_t pos = 0;
  std::string_view line;
  if (!next_text_line(*rest, pos, line)) return false;
  std::size_t word_pos = 0;
  std::string_view word = next_word(line, word_pos);
  if (!word.empty() && (word.front() == 'S' || word.front() == 's')) {
    if (!next_text_line(*rest, pos, line)) return false;
    word_pos = 0;
    word = next_word(line, word_pos);
  }
  VaspCoordinates coordinates;
  return vasp_coordinates_of(word, coordinates) && !is_configuration_line(line);
}

bool starts_as_xdatcar(std::string_view head, const Settings&) {
  const std::optional<std::string_view> rest = after_vasp_head(head);
  if (!rest) return false;
  std::size_t pos = 0;
  std::string_view line;
  return next_text_line(*rest, pos, line) && is_configuration_line(line);
}

}  // namespace atomreel
