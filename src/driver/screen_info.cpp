// The key summary overlay and the atom-number labels.
#include "driver/screen_info.h"

#include <string>
#include <string_view>

namespace atomreel {

namespace {

struct HelpLine {
  float y;
  std::string_view text;
};

// Letter keys appear as they are typed: the translation keys act in lower
// case only, while the command letters act in either case.
constexpr std::array<HelpLine, help_line_count> help_lines = {{
    {0.95f, "Esc = Exit,   P = Postscript,   T = display labels"},
    {0.90f, "F = step Forward,  B = step Backward,   N = Normal"},
    {0.85f, "ARROWS = rotate x y,   + or -  = rotate around z"},
    {0.80f, "CTRL-ARROWS = translate, CTRL-+ or - = zoom in out"},
    {0.75f, "h j k l = translate,   i o = zoom in or out"},
    {0.70f, "/ or *  = decrease or increase rotation stepsize"},
    {0.65f, "CTRL-/ or CTRL-* (also [ or ]) = ditto for transl."},
    {0.60f, "< or >  = decrease or increase speed of animation"},
    {0.55f, "R = toggle continuous Rotation on/off"},
    {0.50f, "U = Undo rotations,   SPACEBAR = halt or continue"},
}};
static_assert(help_lines.size() == 10);

constexpr bool fits_a_field(const std::array<HelpLine, help_line_count>& lines) {
  for (const HelpLine& l : lines) {
    if (l.text.size() > static_cast<std::size_t>(TextLine::length())) return false;
  }
  return true;
}
static_assert(fits_a_field(help_lines), "a help line would be cut on screen");

constexpr int mono_foreground = 15;

}  // namespace

std::string right_aligned(int64_t n, int width) {
  std::string digits = std::to_string(n);
  if (static_cast<int>(digits.size()) > width)
    return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

std::array<ScreenTextItem, help_line_count + 1> help_overlay_items(const Settings& s,
                                                                   int32_t current_frame) {
  const int text_colour = (s.IMONOCHROME == 1 && s.IBACKCOLOR == 0) ? mono_foreground : 0;
  std::array<ScreenTextItem, help_line_count + 1> items{};
  for (std::size_t i = 0; i < help_lines.size(); ++i) {
    items[i] = {TextLine(help_lines[i].text), 0.05f, help_lines[i].y, 10, text_colour};
  }
  const int number_colour = (s.IMONOCHROME == 1 && s.IBACKCOLOR != 0) ? 0 : 1;
  items[help_line_count] = {TextLine(right_aligned(current_frame, 5)), 0.85f, 0.95f, 10,
                            number_colour};
  return items;
}

void make_number_labels(int32_t atom_count, const SizedTable<int32_t>& atom_number,
                        SizedTable<Label>& atom_label) {
  for (int i = 1; i <= atom_count; ++i) {
    const std::string columns = right_aligned(atom_number(i), 4);
    const std::size_t first = columns.find_first_not_of(' ');
    atom_label(i) = Label(std::string_view(columns).substr(first));
  }
}

}  // namespace atomreel
