// The palette's terminal colour codes.
#include "platform/terminal/terminal_colours.h"

#include "core/decimal_text.h"
#include "platform/framebuffer.h"

namespace atomreel {

const ColourCodes& colour_codes() {
  static const ColourCodes codes = [] {
    ColourCodes c;
    for (std::size_t i = 0; i < 17; ++i) {
      const Rgb rgb = i < 16 ? standard_palette[i] : Rgb{0, 0, 0};
      for (int layer = 0; layer < 2; ++layer) {
        std::string& s = layer == 0 ? c.fg[i] : c.bg[i];
        s = layer == 0 ? "\x1b[38;2;" : "\x1b[48;2;";
        append_number(s, rgb.r);
        s += ';';
        append_number(s, rgb.g);
        s += ';';
        append_number(s, rgb.b);
        s += 'm';
      }
    }
    return c;
  }();
  return codes;
}

}  // namespace atomreel
