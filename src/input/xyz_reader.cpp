// INPUTFORMAT 22, the standard multi-frame XYZ file: per frame a line with the
// atom count, a comment line, then one line per atom "symbol x y z" (further
// columns ignored). The format is line based, so each line is cut into words
// here instead of a free-format read running on into the next line: a wrong
// atom count then shows as an error at the line where it goes wrong. Symbols
// ignore case; an integer in their place is the element slot. With IUNIT = 5
// the comment line begins with the cell: a b c alpha beta gamma.
#include <string>

#include "core/capacity.h"
#include "core/errors.h"
#include "input/coordinate_readers.h"
#include "core/fortran_numbers.h"
#include "input/free_format.h"
#include "input/plain_words.h"
#include "input/xyz_lines.h"

namespace atomreel {
namespace {

constexpr int32_t xyz_atom_words = 4;  // symbol x y z

void read_cell_from_comment(ReadContext& c, std::string_view comment) {
  std::size_t pos = 0;
  for (int k = 1; k <= 6; ++k) {
    if (!parse_fortran_real(next_word(comment, pos), c.frame.frame_cell(k))) {
      fail_at_line(c,
                   "with IUNIT=5 the comment line must begin with the cell a b c alpha beta "
                   "gamma, found " +
                       quoted_input(comment));
    }
  }
}

void take_comment(ReadContext& c, std::string_view line) {
  if (c.settings.IFRAMETEXT == 1) c.frame.frame_title.assign(line);
  if (c.settings.IUNIT == 5) read_cell_from_comment(c, line);
}

// The atom line cut into words: the general way, with its messages.
void read_words(ReadContext& c, int32_t i, int32_t n, std::string_view line,
                std::string_view symbol, std::size_t pos) {
  const std::string_view words[3] = {next_word(line, pos), next_word(line, pos),
                                     next_word(line, pos)};
  if (words[2].empty()) {
    fail_at_line(c, "'symbol x y z' expected, found " + quoted_input(line) +
                        "; is the atom count " + std::to_string(n) + " of this frame right?");
  }
  const int32_t slot = xyz_slot_of(c, symbol);
  float xyz[3];
  for (int k = 0; k < 3; ++k) {
    if (!parse_fortran_real(words[k], xyz[k])) {
      fail_at_line(c, "Bad real " + quoted_input(words[k]));
    }
  }
  store_xyz_atom(c, i, xyz, slot);
}

// The three coordinates after the symbol (which ends at pos), read straight
// from the line when each is a plain number that ends where its word ends:
// the values the words would give, without cutting the words first. False
// leaves the line to read_words.
bool read_plain_coordinates(std::string_view line, std::size_t pos, float (&xyz)[3]) {
  for (float& v : xyz) {
    while (pos < line.size() && is_word_separator(line[pos])) ++pos;
    if (!read_plain_word(line, pos, v)) return false;
  }
  return true;
}

// False at the end of the input, or at a last line cut in the middle. The
// reader and the counter judge a cut line alike, so a pass counts exactly the
// frames the pre-read kept.
bool read_atom_line(ReadContext& c, int32_t i, int32_t n) {
  std::string_view line;
  if (!c.source.next_line(line) || line_cut_short(line, c.source.line_ended(), xyz_atom_words)) {
    return false;
  }
  std::size_t pos = 0;
  const std::string_view symbol = next_word(line, pos);
  float xyz[3];
  if (!read_plain_coordinates(line, pos, xyz)) {
    read_words(c, i, n, line, symbol, pos);
    return true;
  }
  store_xyz_atom(c, i, xyz, xyz_slot_of(c, symbol));
  return true;
}

}  // namespace

FrameOutcome read_frame_xyz(ReadContext& c) {
  return read_xyz_shaped_frame(
      c, [&](std::string_view comment) { take_comment(c, comment); },
      [&](int32_t i, int32_t n) { return read_atom_line(c, i, n); });
}

// Counts only complete frames: a count line and all the lines it promises.
// A line that is no count where one is due ends the counting.
void count_xyz_line(std::string_view line, ScanState& state) {
  if (state.pending > 0) {
    if (state.pending <= state.atoms_pending &&
        line_cut_short(line, !state.line_unterminated, state.atom_words)) {
      state.stop = true;
      return;
    }
    if (--state.pending == 0) ++state.count;
    return;
  }
  if (is_blank_line(line)) return;
  std::size_t pos = 0;
  int32_t n = 0;
  if (!parse_fortran_int(next_word(line, pos), n) || n < 0) {
    state.stop = true;
    return;
  }
  state.pending = static_cast<long>(n) + 1;
  state.atoms_pending = n;
}

}  // namespace atomreel
