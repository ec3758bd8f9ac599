// Pages to half-block text. Each half cell takes the pixel at its centre
// (nearest neighbour, so the 16 colours stay exact); a cell whose halves
// agree is a blank on that background, which needs no foreground change.
#include "platform/terminal/terminal_picture.h"

#include <algorithm>
#include <array>

#include "core/decimal_text.h"
#include "platform/framebuffer.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_text.h"

namespace atomreel {
namespace {

constexpr std::string_view upper_half_block = "\xE2\x96\x80";

// Worst case per cell: both colours change (19 bytes each) and the block.
constexpr std::size_t worst_cell_bytes = 19 + 19 + 3;
constexpr std::size_t row_move_bytes = 12;

CellGrid clamped(CellGrid grid) {
  return {std::clamp(grid.columns, 1, max_cell_grid.columns),
          std::clamp(grid.rows, 1, max_cell_grid.rows)};
}

// The page row or column a half cell or column d of place_size shows: the
// one under its centre.
int32_t source(int32_t d, int32_t source_size, int32_t place_size) {
  return static_cast<int32_t>((int64_t{2} * d + 1) * source_size / (int64_t{2} * place_size));
}

int32_t page_colour(const TerminalPage& page, int32_t sx, int32_t sy) {
  return page.pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(page.width) +
                     static_cast<std::size_t>(sx)] &
         15;
}

// Samples the page at the centres of the half cells of the picture's place.
class Sampler {
 public:
  Sampler(const TerminalPage& page, PixelRect place) : page_(page), place_(place) {}

  // The source column of each grid column, -1 in the bars.
  void map_columns(int32_t columns) {
    for (int32_t c = 0; c < columns; ++c) {
      const int32_t dx = c - place_.x;
      source_x_[static_cast<std::size_t>(c)] =
          dx >= 0 && dx < place_.w ? source(dx, page_.width, place_.w) : -1;
    }
  }

  int32_t colour(int32_t column, int32_t half_row) const {
    const int32_t sx = source_x_[static_cast<std::size_t>(column)];
    const int32_t dy = half_row - place_.y;
    if (sx < 0 || dy < 0 || dy >= place_.h) return bar_colour;
    return page_colour(page_, sx, source(dy, page_.height, place_.h));
  }

 private:
  const TerminalPage& page_;
  PixelRect place_;
  std::array<int32_t, static_cast<std::size_t>(max_cell_grid.columns)> source_x_{};
};

// The text of one cell; fg and bg are the colours in force.
void append_cell(std::string& out, int32_t top, int32_t bottom, int32_t& fg, int32_t& bg) {
  const ColourCodes& codes = colour_codes();
  if (bg != bottom) {
    out += codes.bg[static_cast<std::size_t>(bottom)];
    bg = bottom;
  }
  if (top == bottom) {
    out += ' ';
    return;
  }
  if (fg != top) {
    out += codes.fg[static_cast<std::size_t>(top)];
    fg = top;
  }
  out += upper_half_block;
}

}  // namespace

PixelRect terminal_picture_place(const TerminalPage& page, CellGrid grid) {
  const CellGrid g = clamped(grid);
  return fit_picture({g.columns, 2 * g.rows},
                     square_pixel_size(page.width, page.height, page.aspect));
}

void draw_terminal_picture(const TerminalPage& page, CellGrid grid, std::string& out,
                           const PageText* text) {
  const CellGrid g = clamped(grid);
  out.clear();
  out.reserve(static_cast<std::size_t>(g.columns) * static_cast<std::size_t>(g.rows) *
                  worst_cell_bytes +
              static_cast<std::size_t>(g.rows) * row_move_bytes + 8 +
              (text != nullptr ? max_terminal_text_bytes : 0));
  const PixelRect place = terminal_picture_place(page, g);
  Sampler sampler(page, place);
  sampler.map_columns(g.columns);
  int32_t fg = -1, bg = -1;
  for (int32_t row = 0; row < g.rows; ++row) {
    out += "\x1b[";
    append_number(out, row + 1);
    out += ";1H";
    for (int32_t c = 0; c < g.columns; ++c) {
      append_cell(out, sampler.colour(c, 2 * row), sampler.colour(c, 2 * row + 1), fg, bg);
    }
  }
  if (text != nullptr) append_terminal_text(page, *text, g, place, out);
  out += "\x1b[0m";
}

}  // namespace atomreel
