// The coordinate fields and the box line of a .gro file.
#include "input/gro_columns.h"

#include "core/fortran_numbers.h"
#include "input/coordinate_readers.h"
#include "input/plain_words.h"

namespace atomreel {
namespace {

constexpr std::size_t first_coordinate = 20;  // column 21, from 0

// A field holds one number and blanks around it. Fields may touch each other
// (-12.345-67.890), so the number is read within the field only.
bool read_field(std::string_view line, std::size_t start, std::size_t width, float& v) {
  if (start >= line.size()) return false;
  return read_real_field(trimmed_blanks(line.substr(start, width)), v);
}

}  // namespace

bool gro_field_width(std::string_view first_atom_line, std::size_t& width) {
  const std::string_view line = first_atom_line;
  const std::size_t p1 = line.find('.', first_coordinate);
  if (p1 == std::string_view::npos) return false;
  const std::size_t p2 = line.find('.', p1 + 1);
  if (p2 == std::string_view::npos) return false;
  const std::size_t p3 = line.find('.', p2 + 1);
  if (p3 == std::string_view::npos || p3 - p2 != p2 - p1) return false;
  width = p2 - p1;
  return true;
}

bool read_gro_coordinates(std::string_view line, std::size_t width, float (&xyz)[3]) {
  for (std::size_t k = 0; k < 3; ++k) {
    if (!read_field(line, first_coordinate + k * width, width, xyz[k])) return false;
  }
  return true;
}

int gro_box_numbers(std::string_view line, float (&box)[9]) {
  std::size_t pos = 0;
  int count = 0;
  for (std::string_view word = next_word(line, pos); !word.empty(); word = next_word(line, pos)) {
    if (count == 9) return 10;
    if (!parse_fortran_real(word, box[count])) return -1;
    ++count;
  }
  return count;
}

}  // namespace atomreel
