// The one-pass reading of plain numbers (core/plain_numbers.h) for the
// readers that cut their lines into words or fields: a number read so must
// be its whole word or field, as the general reading would take it. Inline,
// as it runs for every number of every atom line.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/fortran_numbers.h"
#include "core/plain_numbers.h"
#include "input/coordinate_readers.h"

namespace atomreel {

// The number at pos when it is a plain one that ends where its word ends;
// pos is then past it. False when it is not: pos and value may have moved,
// and the caller reads the word again from where it began.
template <class T>
inline bool read_plain_word(std::string_view line, std::size_t& pos, T& value) {
  return read_plain_number(line, pos, value) &&
         (pos == line.size() || is_word_separator(line[pos]));
}

// The real that a fixed-column field (blanks trimmed) holds as a whole: a
// plain decimal read here in line, anything else by parse_fortran_real.
// False when the field holds no real.
inline bool read_real_field(std::string_view field, float& value) {
  std::size_t end = 0;
  if (read_plain_number(field, end, value) && end == field.size()) return true;
  return parse_fortran_real(field, value);
}

}  // namespace atomreel
