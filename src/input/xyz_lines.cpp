// The frame opening, the symbol column and the cut-off judgement that
// standard and extended XYZ share.
#include "input/xyz_lines.h"

#include <string>

#include "core/fortran_numbers.h"

namespace atomreel {
namespace {

// A note for errors that a wrong atom count of the frame before explains.
std::string previous_count_note(const ReadContext& c) {
  if (c.frame_number <= 1) return "";
  return " (does the atom count of frame " + std::to_string(c.frame_number - 1) +
         " match its atom lines?)";
}

// False at the end of the input (blank lines before it are passed over).
bool read_count_line(ReadContext& c, int32_t& n) {
  std::string_view line;
  do {
    if (!c.source.next_line(line)) return false;
  } while (is_blank_line(line));
  std::size_t pos = 0;
  if (!parse_fortran_int(next_word(line, pos), n)) {
    fail_at_line(c, "atom count expected, found " + quoted_input(line) + previous_count_note(c));
  }
  check_atom_count(c, n);
  return true;
}

}  // namespace

bool start_xyz_frame(ReadContext& c, int32_t& n, long& count_line) {
  if (!read_count_line(c, n)) {
    no_further_frame(c, "End of file (atom count expected)");  // raises in a pass
    return false;
  }
  count_line = c.source.line_number();
  check_atom_capacity(c, n);
  return true;
}

int32_t xyz_slot_of(const ReadContext& c, std::string_view symbol) {
  int32_t slot = 0;
  if (parse_fortran_int(symbol, slot)) {
    check_slot(c, slot);
    return slot;
  }
  slot = find_symbol_any_case(c.settings, symbol);
  if (slot == 0) fail_at_line(c, "unknown element symbol " + quoted_input(symbol));
  return slot;
}

FrameOutcome xyz_atoms_cut_off(const ReadContext& c, long count_line, int32_t read, int32_t n) {
  return cut_off_frame(c, count_line,
                       "the input ends after " + std::to_string(read) + " of the " +
                           std::to_string(n) + " atoms of the frame");
}

void store_xyz_atom(ReadContext& c, int32_t i, const float (&xyz)[3], int32_t slot) {
  c.frame.atom_x(i) = xyz[0];
  c.frame.atom_y(i) = xyz[1];
  c.frame.atom_z(i) = xyz[2];
  c.frame.atom_element(i) = slot;
  set_symbol_label(c, i, slot);
}

}  // namespace atomreel
