// The one-pass reading of plain numbers (core/plain_numbers.h) for the
// readers that cut their lines into words: a number read so must be its
// whole word, as the general reading of that word would take it. Inline, as
// it runs for every number of every atom line.
#pragma once

#include <cstddef>
#include <string_view>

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

}  // namespace atomreel
