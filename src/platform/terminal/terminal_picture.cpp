// Pages to half-block text. Each half cell takes the pixel at its centre
// (nearest neighbour, so the 16 colours stay exact); a cell whose halves
// agree is a blank on that background, which needs no foreground change.
#include "platform/terminal/terminal_picture.h"

#include <algorithm>
#include <array>

#include "platform/framebuffer.h"

namespace atomreel {
namespace {

constexpr int32_t border = 16;  // the black bars around the picture
constexpr std::string_view upper_half_block = "\xE2\x96\x80";

// Worst case per cell: both colours change (19 bytes each) and the block.
constexpr std::size_t worst_cell_bytes = 19 + 19 + 3;
constexpr std::size_t row_move_bytes = 12;

void append_number(std::string& out, int32_t n) {
  std::array<char, 12> digits{};
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (count > 0) out += digits[--count];
}

// "ESC[38;2;R;G;Bm" (foreground) and "ESC[48;2;R;G;Bm" for the palette and
// the bars, made once.
struct ColourCodes {
  std::array<std::string, 17> fg, bg;
};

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

CellGrid clamped(CellGrid grid) {
  return {std::clamp(grid.columns, 1, max_cell_grid.columns),
          std::clamp(grid.rows, 1, max_cell_grid.rows)};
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
    if (sx < 0 || dy < 0 || dy >= place_.h) return border;
    const int32_t sy = source(dy, page_.height, place_.h);
    return page_.pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(page_.width) +
                        static_cast<std::size_t>(sx)] &
           15;
  }

 private:
  static int32_t source(int32_t d, int32_t source_size, int32_t place_size) {
    return static_cast<int32_t>((int64_t{2} * d + 1) * source_size / (int64_t{2} * place_size));
  }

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

void draw_terminal_picture(const TerminalPage& page, CellGrid grid, std::string& out) {
  const CellGrid g = clamped(grid);
  out.clear();
  out.reserve(static_cast<std::size_t>(g.columns) * static_cast<std::size_t>(g.rows) *
                  worst_cell_bytes +
              static_cast<std::size_t>(g.rows) * row_move_bytes + 8);
  Sampler sampler(page, terminal_picture_place(page, g));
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
  out += "\x1b[0m";
}

}  // namespace atomreel
