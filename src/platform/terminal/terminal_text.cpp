// Text runs to terminal characters: a cursor move where a run begins (or
// after a cut), the colours only where they change.
#include "platform/terminal/terminal_text.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/decimal_text.h"
#include "core/numbers.h"
#include "platform/code_page_437.h"
#include "platform/framebuffer.h"

namespace atomreel {
namespace {

constexpr int32_t black = 0;
constexpr int32_t white = 15;
// Brightness (0 to 255) text and background must differ by to be read.
constexpr int32_t least_contrast = 64;

int64_t floor_div(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int32_t brightness(int32_t colour) {
  if (colour == bar_colour) return 0;
  const Rgb c = standard_palette[static_cast<std::size_t>(colour & 15)];
  return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

int32_t contrast(int32_t a, int32_t b) { return std::abs(brightness(a) - brightness(b)); }

// The character the byte's glyph shows, in UTF-8. Every byte maps to a
// printable character of the PC set (the symbols of 1 to 31 included), so no
// byte of a title ever reaches the terminal as a control.
void append_character(std::string& out, char c) {
  const auto code = static_cast<unsigned char>(c);
  const char32_t u = pc_character(code);
  if (blank_glyph(c) || u == 0) {
    out += ' ';
  } else if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// The page pixels [first, end) under cells d of place_size, at least one.
void source_span(int32_t d, int32_t source_size, int32_t place_size, int32_t& first, int32_t& end) {
  first = clamp_to_int(int64_t{d} * source_size / place_size);
  end = std::max(first + 1, clamp_to_int((int64_t{d} + 1) * source_size / place_size));
}

// Where the terminal's cursor and colours are, to leave out what is in force.
struct Pen {
  int32_t column = -1, row = -1, fg = -1, bg = -1;
};

void move_to(std::string& out, Pen& pen, TextCell cell) {
  if (pen.column == cell.column && pen.row == cell.row) return;
  out += "\x1b[";
  append_number(out, cell.row + 1);
  out += ';';
  append_number(out, cell.column + 1);
  out += 'H';
  pen.column = cell.column;
  pen.row = cell.row;
}

void put_character(std::string& out, Pen& pen, char c, int32_t fg, int32_t bg) {
  const ColourCodes& codes = colour_codes();
  if (pen.bg != bg) out += codes.bg[static_cast<std::size_t>(bg)];
  if (pen.fg != fg && !blank_glyph(c)) {
    out += codes.fg[static_cast<std::size_t>(fg)];
    pen.fg = fg;
  }
  pen.bg = bg;
  append_character(out, c);
  ++pen.column;
}

// The characters from the first that is not blank to the last.
std::string_view shown_part(std::string_view chars, std::size_t& skipped) {
  skipped = 0;
  while (skipped < chars.size() && blank_glyph(chars[skipped])) ++skipped;
  return chars.substr(skipped);
}

void append_run(const TerminalPage& page, const PageText& text, const TextRun& run, CellGrid grid,
                PixelRect place, Pen& pen, std::string& out) {
  const TextCell start = character_cell(page, place, run.x, run.y, run.mx, run.my);
  if (start.row < 0 || start.row >= grid.rows) return;
  std::size_t skipped = 0;
  const std::string_view chars = shown_part(run_chars(text, run), skipped);
  const int64_t advance = int64_t{8} * run.mx;
  for (std::size_t k = 0; k < chars.size(); ++k) {
    const int64_t n = static_cast<int64_t>(skipped + k);
    const int64_t left = run.x + advance * n;
    const int64_t column = start.column + n;
    if (left >= page.width || column >= grid.columns) return;
    if (left + advance <= 0 || column < 0) continue;
    const TextCell cell{static_cast<int32_t>(column), start.row};
    const int32_t bg =
        text_background(run.colour, cell_colour_besides(page, place, cell, run.colour));
    move_to(out, pen, cell);
    put_character(out, pen, chars[k], run.colour, bg);
  }
}

}  // namespace

TextCell character_cell(const TerminalPage& page, PixelRect place, int32_t x, int32_t y, int32_t mx,
                        int32_t my) {
  const int64_t middle_x = x + int64_t{4} * mx;
  const int64_t middle_y = std::clamp<int64_t>(y + int64_t{4} * my, 0, page.height - 1);
  const int64_t column = place.x + floor_div(middle_x * place.w, page.width);
  const int64_t half_row = place.y + middle_y * place.h / page.height;
  return {clamp_to_int(column), clamp_to_int(half_row / 2)};
}

int32_t cell_colour_besides(const TerminalPage& page, PixelRect place, TextCell cell,
                            int32_t colour) {
  const int32_t dx = cell.column - place.x;
  const int32_t top = 2 * cell.row - place.y;
  if (dx < 0 || dx >= place.w || top + 1 < 0 || top >= place.h) return bar_colour;
  int32_t x0, x1, y0, y1, ignored;
  source_span(dx, page.width, place.w, x0, x1);
  source_span(std::max(top, 0), page.height, place.h, y0, ignored);
  source_span(std::min(top + 1, place.h - 1), page.height, place.h, ignored, y1);
  std::array<int32_t, 16> count{};
  for (int32_t y = y0; y < y1; ++y) {
    const uint8_t* row =
        page.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width);
    for (int32_t x = x0; x < x1; ++x) ++count[row[x] & 15];
  }
  count[static_cast<std::size_t>(colour & 15)] = 0;
  const auto commonest = std::max_element(count.begin(), count.end());
  return *commonest == 0 ? -1 : static_cast<int32_t>(commonest - count.begin());
}

int32_t text_background(int32_t colour, int32_t under) {
  if (under >= 0 && contrast(colour, under) >= least_contrast) return under;
  return contrast(colour, black) >= contrast(colour, white) ? black : white;
}

void append_terminal_text(const TerminalPage& page, const PageText& text, CellGrid grid,
                          PixelRect place, std::string& out) {
  if (page.width <= 0 || page.height <= 0 || place.w <= 0 || place.h <= 0) return;
  Pen pen;
  for (int32_t r = 0; r < text.run_count; ++r) {
    append_run(page, text, text.runs[static_cast<std::size_t>(r)], grid, place, pen, out);
  }
}

}  // namespace atomreel
