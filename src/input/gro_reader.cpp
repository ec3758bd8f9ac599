// INPUTFORMAT 27, GROMACS .gro: per frame a title line, the atom count, one
// line per atom (residue number, residue name, atom name, atom number in
// fields of five, then x y z in nm and maybe velocities, which are passed
// over) and the box line; frames follow one another. Coordinates and the box
// are turned into angstrom here. The element is guessed from the atom name
// and its residue (OW, HW1, CA in ALA, NA in NA); a name that gives none is
// shown as the marker X (slot 301) after one warning, so a virtual site or a
// coarse-grained bead still shows where it is.
#include <array>
#include <cstring>
#include <ostream>
#include <string>

#include "core/fortran_numbers.h"
#include "input/coordinate_readers.h"
#include "input/element_names.h"
#include "input/gro_columns.h"

namespace atomreel {
namespace {

constexpr float angstrom_per_nm = 10.0f;
constexpr int32_t unknown_name_slot = 301;  // "X", the size of hydrogen

// What the frame being read has said so far, for its messages.
// The residue and atom names (columns 6-15) of the last few names whose
// element was guessed, with that element: a frame repeats a few names many
// times (OW HW1 HW2 of every water), and the guess is the slow part of a line.
struct RecentNames {
  static constexpr std::size_t kept = 4;
  static constexpr std::size_t width = 10;
  std::array<std::array<char, width>, kept> names{};
  std::array<int32_t, kept> slots{};  // 0: not used yet
  std::size_t next = 0;
};

struct GroFrame {
  long title_line = 0;
  bool blank_title = false;
  int32_t n = 0;
  std::size_t width = 0;  // of the coordinate fields
  RecentNames recent;
};

enum class CountLine { read, cut, only_blank_lines };

std::string count_note(int32_t n) {
  return "; is the atom count " + std::to_string(n) + " of this frame right?";
}

// False at the end of the input.
bool read_title(ReadContext& c, GroFrame& g) {
  std::string_view line;
  if (!c.source.next_line(line)) return false;
  g.title_line = c.source.line_number();
  g.blank_title = is_blank_line(line);
  if (c.settings.IFRAMETEXT == 1) c.frame.frame_title.assign(line);
  return true;
}

// After a blank title and a blank count line: blank lines to the end of the
// file end it quietly; anything else is no frame.
CountLine blank_lines_to_the_end(ReadContext& c) {
  std::string_view line;
  while (c.source.next_line(line)) {
    if (!is_blank_line(line)) {
      fail_at_line(c, "a title line and the atom count expected, found blank lines before " +
                          quoted_input(line));
    }
  }
  return CountLine::only_blank_lines;
}

CountLine read_count(ReadContext& c, GroFrame& g) {
  std::string_view line;
  if (!c.source.next_line(line))
    return g.blank_title ? CountLine::only_blank_lines : CountLine::cut;
  if (g.blank_title && is_blank_line(line)) return blank_lines_to_the_end(c);
  if (!c.source.line_ended()) return CountLine::cut;
  std::size_t pos = 0;
  if (!parse_fortran_int(next_word(line, pos), g.n)) {
    fail_at_line(c, "atom count expected on the line after the title, found " + quoted_input(line));
  }
  check_atom_count(c, g.n);
  check_atom_capacity(c, g.n);
  return CountLine::read;
}

// What a pass that asks for a frame after the last one is told.
constexpr std::string_view no_title = "End of file (title line expected)";

// The element of the atom named in columns 11-15, with its residue in 6-10.
int32_t guess_element(ReadContext& c, std::string_view line) {
  const std::string_view residue = columns(line, 6, 10);
  const std::string_view name = columns(line, 11, 15);
  if (const int32_t slot = element_from_atom_name(c.settings, name, residue)) return slot;
  if (c.preread && !c.warned && c.console != nullptr) {
    *c.console << "Warning: no element fits the atom name " << quoted_input(trimmed_blanks(name))
               << " of residue " << quoted_input(trimmed_blanks(residue)) << " (" << c.source.name()
               << ", line " << c.source.line_number()
               << "); atoms whose names give no element are shown as "
               << c.settings.CHEMSYMB(unknown_name_slot).trimmed() << " (element slot "
               << unknown_name_slot << ")\n"
               << std::flush;
    c.warned = true;
  }
  return unknown_name_slot;
}

int32_t element_of(ReadContext& c, RecentNames& recent, std::string_view line) {
  const std::string_view names = columns(line, 6, 15);
  if (names.size() != RecentNames::width) return guess_element(c, line);
  for (std::size_t k = 0; k < RecentNames::kept; ++k) {
    if (recent.slots[k] != 0 &&
        std::memcmp(recent.names[k].data(), names.data(), names.size()) == 0) {
      return recent.slots[k];
    }
  }
  const int32_t slot = guess_element(c, line);
  std::memcpy(recent.names[recent.next].data(), names.data(), names.size());
  recent.slots[recent.next] = slot;
  recent.next = (recent.next + 1) % RecentNames::kept;
  return slot;
}

std::string coordinate_columns(std::size_t width) {
  const std::size_t w = width;
  return "x y z in columns 21-" + std::to_string(20 + w) + ", " + std::to_string(21 + w) + "-" +
         std::to_string(20 + 2 * w) + " and " + std::to_string(21 + 2 * w) + "-" +
         std::to_string(20 + 3 * w);
}

// False when the input ends before the atom line is complete: a line without
// its line end cannot be whole, as the box line must follow it.
bool read_atom(ReadContext& c, GroFrame& g, int32_t i) {
  std::string_view line;
  if (!c.source.next_line(line) || !c.source.line_ended()) return false;
  if (i == 1 && !gro_field_width(line, g.width)) {
    fail_at_line(c, "x y z with decimal points from column 21 on expected, found " +
                        quoted_input(line) + count_note(g.n));
  }
  float xyz[3];
  if (!read_gro_coordinates(line, g.width, xyz)) {
    fail_at_line(c, coordinate_columns(g.width) + " expected, found " +
                        quoted_input(columns(line, 21, static_cast<int>(line.size()))) +
                        count_note(g.n));
  }
  const int32_t slot = element_of(c, g.recent, line);
  c.frame.atom_x(i) = xyz[0] * angstrom_per_nm;
  c.frame.atom_y(i) = xyz[1] * angstrom_per_nm;
  c.frame.atom_z(i) = xyz[2] * angstrom_per_nm;
  c.frame.atom_element(i) = slot;
  set_symbol_label(c, i, slot);
  return true;
}

// v1(x) v2(y) v3(z), then for a triclinic box v1(y) v1(z) v2(x) v2(z) v3(x)
// v3(y); a box of zeros is no box.
void take_box(Frame& f, const float (&b)[9], int count) {
  const bool tilted = count == 9;
  auto off = [&](int k) { return tilted ? b[k] : 0.0f; };
  f.frame_cell_vectors(1) = Vec3{b[0], off(3), off(4)};
  f.frame_cell_vectors(2) = Vec3{off(5), b[1], off(6)};
  f.frame_cell_vectors(3) = Vec3{off(7), off(8), b[2]};
  bool any = false;
  for (int k = 1; k <= 3; ++k) {
    Vec3& v = f.frame_cell_vectors(k);
    v = Vec3{v.x * angstrom_per_nm, v.y * angstrom_per_nm, v.z * angstrom_per_nm};
    any = any || v.x != 0 || v.y != 0 || v.z != 0;
  }
  f.frame_cell_origin = Vec3{};
  f.frame_cell_given = any ? 1 : 0;
}

bool is_box_count(int count) { return count == 3 || count == 9; }

// False when the input ends before the box line, or in the middle of it
// (a last line without its line end and without 3 or 9 numbers).
bool read_box(ReadContext& c, const GroFrame& g) {
  std::string_view line;
  if (!c.source.next_line(line)) return false;
  float box[9];
  const int count = gro_box_numbers(line, box);
  if (is_box_count(count)) {
    take_box(c.frame, box, count);
    return true;
  }
  if (!c.source.line_ended()) return false;
  fail_at_line(c, "box line of 3 or 9 numbers in nm (v1(x) v2(y) v3(z) ...) expected, found " +
                      quoted_input(line) + count_note(g.n));
}

}  // namespace

FrameOutcome read_frame_gro(ReadContext& c) {
  GroFrame g;
  if (!read_title(c, g)) return no_further_frame(c, no_title);
  const CountLine count = read_count(c, g);
  // A file may end in blank lines.
  if (count == CountLine::only_blank_lines) return no_further_frame(c, no_title);
  if (count == CountLine::cut) {
    return cut_off_frame(c, g.title_line, "End of file (atom count expected)");
  }
  for (int32_t i = 1; i <= g.n; ++i) {
    c.atom = i;
    if (!read_atom(c, g, i)) {
      return cut_off_frame(c, g.title_line,
                           "the input ends after " + std::to_string(i - 1) + " of the " +
                               std::to_string(g.n) + " atoms of the frame");
    }
  }
  c.atom = 0;
  if (!read_box(c, g)) return cut_off_frame(c, g.title_line, "End of file (box line expected)");
  c.frame.atom_count = g.n;
  return FrameOutcome::read;
}

// Counts only complete frames, judging the lines as the reader does:
// pending 0 is a title due, -1 the atom count, more the atom lines and the
// box line still to come.
void count_gro_line(std::string_view line, ScanState& state) {
  if (state.pending == 0) {
    state.pending = -1;
    return;
  }
  if (state.pending < 0) {
    int32_t n = 0;
    std::size_t pos = 0;
    if (state.line_unterminated || !parse_fortran_int(next_word(line, pos), n) || n < 0) {
      state.stop = true;
      return;
    }
    state.pending = static_cast<long>(n) + 1;
    state.atoms_pending = n;
    return;
  }
  if (state.pending > 1) {
    state.stop = state.line_unterminated;
    --state.pending;
    return;
  }
  float box[9];
  if (state.line_unterminated && !is_box_count(gro_box_numbers(line, box))) {
    state.stop = true;
    return;
  }
  state.pending = 0;
  ++state.count;
}

}  // namespace atomreel
