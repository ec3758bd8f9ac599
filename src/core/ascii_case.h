// Comparing names and keywords without regard to case: setting names, file
// tags, element symbols and the like, which files and users write in either
// case. Only A-Z and a-z are folded; any other byte, beyond ASCII too, is
// compared as it is, whatever the locale.
#pragma once

#include <string_view>

namespace atomreel {

constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

// text begins with start, ignoring case.
constexpr bool starts_ignoring_case(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && same_ignoring_case(text.substr(0, start.size()), start);
}

}  // namespace atomreel
