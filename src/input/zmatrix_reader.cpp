// INPUTFORMAT 21, the printed output of a quantum-chemistry program: every
// block headed by a Z-matrix orientation line is a frame, everything else is
// ignored. The heading and the end mark are found by exact text in fixed
// columns; atom lines are read field by field from fixed columns. A last
// block cut off by the end of the output is no frame: the pre-read drops it
// with a warning and the count before a pass leaves it out.
#include <ostream>
#include <string>

#include "core/capacity.h"
#include "core/errors.h"
#include "input/coordinate_readers.h"
#include "core/fortran_numbers.h"
#include "input/free_format.h"

namespace atomreel {
namespace {

constexpr std::string_view heading_text = "Z-Matrix ori";       // columns 19-30
constexpr std::string_view end_mark_text = "Normal terminatio";  // columns 2-18
constexpr std::string_view closing_rule = "----";                // columns 4-7
constexpr int lines_after_heading = 4;  // a rule, two column headings, a rule
constexpr long preread_search_limit = 20000;
constexpr long block_search_limit = 100000;

bool is_heading(std::string_view line) { return columns(line, 19, 30) == heading_text; }
bool is_end_mark(std::string_view line) { return columns(line, 2, 18) == end_mark_text; }

// A numeric field may stand anywhere in its columns; all blank reads as 0.
bool field_int(std::string_view field, int32_t& value) {
  std::size_t pos = 0;
  const std::string_view word = next_word(field, pos);
  if (word.empty()) {
    value = 0;
    return true;
  }
  return parse_fortran_int(word, value);
}

bool field_real(std::string_view field, float& value) {
  std::size_t pos = 0;
  const std::string_view word = next_word(field, pos);
  if (word.empty()) {
    value = 0.0f;
    return true;
  }
  return parse_fortran_real(word, value);
}

enum class AtomLine { atom, dummy, end_of_block };

struct AtomFields {
  int32_t slot = 0;
  float x = 0, y = 0, z = 0;
};

// What an atom line is, its fields read from their columns: the closing rule,
// an unreadable line and a blank one (slot 0) end the block.
AtomLine parse_atom_line(std::string_view line, AtomFields& a) {
  if (columns(line, 4, 7) == closing_rule) return AtomLine::end_of_block;
  if (!field_int(columns(line, 10, 23), a.slot) || !field_real(columns(line, 24, 35), a.x) ||
      !field_real(columns(line, 36, 47), a.y) || !field_real(columns(line, 48, 59), a.z)) {
    return AtomLine::end_of_block;
  }
  if (a.slot == 0) return AtomLine::end_of_block;
  if (a.slot == -1) return AtomLine::dummy;
  return AtomLine::atom;
}

void store_atom(ReadContext& c, int32_t i, const AtomFields& a) {
  check_slot(c, a.slot);
  Frame& f = c.frame;
  f.atom_x(i) = a.x;
  f.atom_y(i) = a.y;
  f.atom_z(i) = a.z;
  f.atom_element(i) = a.slot;
  set_symbol_label(c, i, a.slot);
}

// From the heading on: the four lines under it, then at most the atom
// capacity's atom lines, dummies included. A dummy's position goes to the next atom. False
// when the input ends before the block does: the output was cut off there.
bool read_block_atoms(ReadContext& c) {
  std::string_view line;
  for (int k = 0; k < lines_after_heading; ++k) {
    if (!c.source.next_line(line)) return false;
  }
  int32_t stored = 0;
  bool closed = true;  // as many lines as a frame holds, without a closing line, also end it
  const int32_t capacity = atom_capacity(c.frame);
  for (int32_t lines = 0; lines < capacity; ++lines) {
    c.atom = stored + 1;
    if (!c.source.next_line(line)) {
      closed = false;
      break;
    }
    AtomFields a;
    const AtomLine kind = parse_atom_line(line, a);
    if (kind == AtomLine::end_of_block) break;
    if (kind == AtomLine::dummy) continue;
    store_atom(c, ++stored, a);
  }
  c.atom = 0;
  check_atom_capacity(c, stored);
  c.frame.atom_count = stored;
  return closed;
}

[[noreturn]] void stop_with(const ReadContext& c, std::string_view message, std::string detail) {
  if (c.console != nullptr) *c.console << message << '\n' << std::flush;
  throw InputError(c.source.name(), c.source.line_number(), std::string(message) + detail);
}

// The pre-read's search: true at a heading, false at the end of the blocks.
bool preread_block_search(ReadContext& c) {
  std::string_view line;
  for (long k = 0; k < preread_search_limit; ++k) {
    if (!c.source.next_line(line)) return false;
    if (is_end_mark(line)) return false;
    if (is_heading(line)) return true;
  }
  stop_with(c, "Z-matrix not found in preread",
            " (" + std::to_string(preread_search_limit) +
                " lines without an orientation block or the end mark)");
}

// The passes' search: the next heading, whatever comes before it. The
// counting before the pass leaves out a block cut off by the end of the
// output, so only a pass of NFRAMEIN frames can come to one.
void read_zmatrix_block(ReadContext& c) {
  std::string_view line;
  for (long k = 0; k < block_search_limit; ++k) {
    if (!c.source.next_line(line)) break;
    if (is_heading(line)) {
      if (!read_block_atoms(c)) {
        stop_with(c, "Coordinates not found", " (the last orientation block is incomplete)");
      }
      return;
    }
  }
  stop_with(c, "Coordinates not found", " (no further Z-matrix orientation block)");
}

// While counting: a block is counted once it is complete, so a block cut
// off by the end of the output (or still being written) counts for nothing.
long block_line_limit(const ScanState& state) { return lines_after_heading + state.atom_capacity; }

bool ends_block(std::string_view line) {
  AtomFields a;
  return parse_atom_line(line, a) == AtomLine::end_of_block;
}

// One line of the block being counted; true when the block is complete.
bool completes_block(std::string_view line, ScanState& state) {
  const long left = state.pending--;
  if (is_end_mark(line)) return true;
  if (left > state.atom_capacity) return false;  // one of the lines under the heading
  return left == 1 || ends_block(line);
}

}  // namespace

FrameOutcome read_frame_zmatrix(ReadContext& c) {
  if (c.preread) {
    if (!read_title_line(c) || !read_cell_line(c)) return FrameOutcome::no_more_frames;
    if (!preread_block_search(c)) return FrameOutcome::no_more_frames;
    const long heading_line = c.source.line_number();
    if (read_block_atoms(c)) return FrameOutcome::read;
    warn_incomplete_last_frame(c, heading_line);
    return FrameOutcome::no_more_frames;
  }
  if (!read_title_line(c) || !read_cell_line(c)) {
    throw InputError(c.source.name(), c.source.line_number(), "End of file");
  }
  read_zmatrix_block(c);
  return FrameOutcome::read;
}

void count_zmatrix_line(std::string_view line, ScanState& state) {
  if (state.pending > 0) {
    if (completes_block(line, state)) {
      ++state.count;
      state.pending = 0;
    } else {
      return;
    }
  }
  // The line that closed a block may begin the next one.
  if (is_heading(line)) state.pending = block_line_limit(state);
  if (is_end_mark(line)) state.stop = true;
}

}  // namespace atomreel
