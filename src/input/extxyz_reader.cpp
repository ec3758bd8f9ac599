// INPUTFORMAT 23, extended XYZ: standard XYZ frames whose comment line holds
// key=value pairs. Lattice="ax ay az bx by bz cx cy cz" is the frame's cell,
// row after row; Properties=name:type:count... says which columns hold the
// symbol (species, or the atomic number Z) and the three coordinates (pos),
// whatever else the lines hold. Coordinates are in angstrom. The frame title
// is the comment= value, or else the rest of the comment line: the pairs this
// reader does not use, as written.
#include <algorithm>
#include <array>
#include <string>

#include "core/fortran_numbers.h"
#include "input/coordinate_readers.h"
#include "input/extxyz_comment.h"
#include "input/plain_words.h"
#include "input/xyz_lines.h"

namespace atomreel {
namespace {

// The pairs used here; the title leaves them out.
bool is_understood(const CommentPair& pair) {
  return pair.has_value && (pair_is(pair, "Lattice") || pair_is(pair, "Properties") ||
                            pair_is(pair, "pbc") || pair_is(pair, "comment"));
}

void read_lattice(ReadContext& c, std::string_view value) {
  std::array<char, 512> buffer;
  const std::string_view numbers = unquoted_text(value, buffer);
  float v[9];
  std::size_t pos = 0;
  int count = 0;
  for (std::string_view word = next_word(numbers, pos); !word.empty();
       word = next_word(numbers, pos)) {
    if (count == 9 || !parse_fortran_real(word, v[count])) {
      count = -1;  // a tenth number, or a word that is none
      break;
    }
    ++count;
  }
  if (count != 9) {
    fail_at_line(c,
                 "Lattice= must hold 9 numbers, the cell vectors a, b and c one after the "
                 "other, found " +
                     quoted_input(value));
  }
  for (int k = 0; k < 3; ++k) {
    c.frame.frame_cell_vectors(k + 1) = Vec3{v[3 * k], v[3 * k + 1], v[3 * k + 2]};
  }
  c.frame.frame_cell_origin = Vec3{};
  c.frame.frame_cell_given = 1;
}

void check_columns(const ReadContext& c, ColumnsFound found, std::string_view properties) {
  switch (found) {
    case ColumnsFound::read:
      return;
    case ColumnsFound::malformed:
      fail_at_line(c, "Properties= must list name:type:count (type S, R, I or L), found " +
                          quoted_input(properties));
    case ColumnsFound::no_position:
      fail_at_line(c, "Properties= names no pos:R:3 column for the coordinates, found " +
                          quoted_input(properties));
    case ColumnsFound::no_symbol:
      fail_at_line(c, "Properties= names no species:S:1 or Z:I:1 column for the elements, found " +
                          quoted_input(properties));
  }
}

// The title: the comment= value, or the pairs not used here, as written.
void take_title(ReadContext& c, std::string_view line) {
  std::array<char, TextLine::length()> buffer;
  CommentPair pair;
  std::size_t pos = 0;
  while (next_comment_pair(line, pos, pair)) {
    if (pair.has_value && pair_is(pair, "comment")) {
      c.frame.frame_title.assign(unquoted_text(pair.value, buffer));
      return;
    }
  }
  std::size_t n = 0;
  pos = 0;
  while (next_comment_pair(line, pos, pair) && n < buffer.size()) {
    if (is_understood(pair)) continue;
    if (n > 0) buffer[n++] = ' ';
    const std::size_t take = std::min(pair.text.size(), buffer.size() - n);
    std::copy_n(pair.text.begin(), take, buffer.begin() + static_cast<std::ptrdiff_t>(n));
    n += take;
  }
  c.frame.frame_title.assign(std::string_view(buffer.data(), n));
}

// The cell, the columns and the title of the comment line.
ExtxyzColumns read_comment(ReadContext& c, std::string_view line) {
  ExtxyzColumns columns;
  std::string_view properties;
  check_columns(c, columns_of_comment(line, columns, properties), properties);
  CommentPair pair;
  std::size_t pos = 0;
  while (next_comment_pair(line, pos, pair)) {
    if (pair.has_value && pair_is(pair, "Lattice")) read_lattice(c, pair.value);
  }
  if (c.settings.IFRAMETEXT == 1) take_title(c, line);
  return columns;
}

// The coordinate starting at pos (the start of its word): the one-pass read
// when the word is a plain number, else the word as a whole.
void read_coordinate(const ReadContext& c, std::string_view line, std::size_t& pos, float& v) {
  const std::size_t start = pos;
  if (read_plain_word(line, pos, v)) return;
  pos = start;
  const std::string_view word = next_word(line, pos);
  if (!parse_fortran_real(word, v)) fail_at_line(c, "Bad real " + quoted_input(word));
}

// The symbol column and the coordinates of an atom line, found by their
// columns in one pass; false when the line ends before them.
bool find_columns(const ReadContext& c, std::string_view line, const ExtxyzColumns& columns,
                  std::string_view& symbol, float (&xyz)[3]) {
  const int32_t last = std::max(columns.symbol, columns.position + 2);
  std::size_t pos = 0;
  for (int32_t k = 0; k <= last; ++k) {
    while (pos < line.size() && is_word_separator(line[pos])) ++pos;
    if (pos >= line.size()) return false;
    const int32_t coordinate = k - columns.position;
    if (coordinate >= 0 && coordinate < 3) {
      read_coordinate(c, line, pos, xyz[coordinate]);
    } else if (k == columns.symbol) {
      symbol = next_word(line, pos);
    } else {
      next_word(line, pos);
    }
  }
  return true;
}

std::string columns_wanted(const ExtxyzColumns& columns) {
  return std::string(columns.symbol_is_number ? "'Z'" : "'species'") + " in column " +
         std::to_string(columns.symbol + 1) + " and x y z in columns " +
         std::to_string(columns.position + 1) + "-" + std::to_string(columns.position + 3);
}

int32_t slot_of(const ReadContext& c, std::string_view symbol, const ExtxyzColumns& columns) {
  if (!columns.symbol_is_number) return xyz_slot_of(c, symbol);
  int32_t slot = 0;
  if (!parse_fortran_int(symbol, slot)) {
    fail_at_line(c, "atomic number (Z) expected, found " + quoted_input(symbol));
  }
  check_slot(c, slot);
  return slot;
}

// False at the end of the input, or at a last line cut in the middle.
bool read_atom_line(ReadContext& c, int32_t i, int32_t n, const ExtxyzColumns& columns) {
  std::string_view line;
  if (!c.source.next_line(line) || line_cut_short(line, c.source.line_ended(), columns.total)) {
    return false;
  }
  std::string_view symbol;
  float xyz[3];
  if (!find_columns(c, line, columns, symbol, xyz)) {
    fail_at_line(c, columns_wanted(columns) + " expected, found " + quoted_input(line) +
                        "; is the atom count " + std::to_string(n) + " of this frame right?");
  }
  store_xyz_atom(c, i, xyz, slot_of(c, symbol, columns));
  return true;
}

}  // namespace

FrameOutcome read_frame_extxyz(ReadContext& c) {
  ExtxyzColumns columns;
  return read_xyz_shaped_frame(
      c, [&](std::string_view comment) { columns = read_comment(c, comment); },
      [&](int32_t i, int32_t n) { return read_atom_line(c, i, n, columns); });
}

// As standard XYZ, but a whole atom line has the columns its frame's
// Properties gives.
void count_extxyz_line(std::string_view line, ScanState& state) {
  if (state.pending > 0 && state.pending == state.atoms_pending + 1) {
    ExtxyzColumns columns;
    std::string_view properties;
    columns_of_comment(line, columns, properties);
    state.atom_words = columns.total;
  }
  count_xyz_line(line, state);
}

}  // namespace atomreel
