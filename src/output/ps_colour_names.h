// The PostScript name of each colour index: the sixteen screen colours by the
// names of the colour-name table, "white" for every index from 15 to 210.
// Indices outside 0 to 210 are brought to the nearer end.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace atomreel {

inline constexpr int ps_colour_count = 211;  // indices 0 to 210

inline constexpr std::array<std::string_view, 15> ps_screen_colour_names = {
    "black",        // 0
    "darkblue",     // 1
    "green",        // 2
    "lightblue",    // 3
    "red",          // 4
    "purple",       // 5
    "toffee",       // 6
    "lightgray",    // 7
    "gray",         // 8
    "blue",         // 9
    "greenyellow",  // 10
    "turquoise",    // 11
    "salmonpink",   // 12
    "magenta",      // 13
    "yellow",       // 14
};
static_assert(ps_screen_colour_names.size() == 15, "0 to 14 named, white from 15 on");

inline constexpr std::array<std::string_view, ps_colour_count> ps_colour_names = [] {
  std::array<std::string_view, ps_colour_count> names{};
  for (std::size_t c = 0; c < names.size(); ++c) {
    names[c] = c < ps_screen_colour_names.size() ? ps_screen_colour_names[c] : "white";
  }
  return names;
}();
static_assert(ps_colour_names[15] == "white" && ps_colour_names[210] == "white");

// A negative index is written as 0, one above 210 as 210.
constexpr int limited_ps_colour(int32_t colour) {
  return colour < 0 ? 0 : (colour > ps_colour_count - 1 ? ps_colour_count - 1 : colour);
}

constexpr std::string_view ps_colour_name(int32_t colour) {
  return ps_colour_names[static_cast<std::size_t>(limited_ps_colour(colour))];
}

}  // namespace atomreel
