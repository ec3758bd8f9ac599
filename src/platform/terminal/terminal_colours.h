// The 24-bit colour codes of the palette for terminal text: foreground
// "ESC[38;2;R;G;Bm" and background "ESC[48;2;R;G;Bm", made once. Index 16 is
// the black of the bars around the picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace atomreel {

inline constexpr int32_t bar_colour = 16;

struct ColourCodes {
  std::array<std::string, 17> fg, bg;
};

const ColourCodes& colour_codes();

}  // namespace atomreel
