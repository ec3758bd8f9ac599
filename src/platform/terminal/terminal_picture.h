// The text that draws a page in a terminal: each character cell shows two
// pixel rows with the upper half block (U+2580), its foreground the upper
// row and its background the lower, in 24-bit colour. Cells are about twice
// as tall as wide, so half cells are square: the page is scaled at its pixel
// aspect (a mode-16 page appears 4:3), centred, with black bars. Pure text
// making, tested without a terminal. The page's text goes over the picture as
// characters of the terminal (terminal_text.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/page_text.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/window_layout.h"

namespace atomreel {

struct CellGrid {
  int32_t columns, rows;
  bool operator==(const CellGrid&) const = default;
};

// The largest terminal drawn in full; a larger one gets a picture this size
// in its top-left corner.
inline constexpr CellGrid max_cell_grid{1000, 500};

struct TerminalPage {
  const uint8_t* pixels;  // colour indices, width * height, row by row
  int32_t width, height;
  int32_t aspect;  // pixel height over width, times 100
};

// Where the picture goes, in columns and half rows (two per cell row).
PixelRect terminal_picture_place(const TerminalPage& page, CellGrid grid);

// Replaces out with the text that draws page over every cell of grid (rows
// placed by cursor moves, colours changed only where they change, the
// attributes reset at the end), then text over it when given. out keeps its
// storage: sized once for the grid, nothing is allocated on later pictures
// of that size.
void draw_terminal_picture(const TerminalPage& page, CellGrid grid, std::string& out,
                           const PageText* text = nullptr);

}  // namespace atomreel
