// Whole numbers written as decimal digits onto the end of text being built,
// with no string of their own in between: the window title and the
// terminal's codes are made in storage kept from one picture to the next.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

namespace atomreel {

inline void append_number(std::string& out, int32_t n) {
  std::array<char, 12> digits{};
  const auto r = std::to_chars(digits.data(), digits.data() + digits.size(), n);
  out.append(digits.data(), r.ptr);
}

}  // namespace atomreel
