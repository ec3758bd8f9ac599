// What a page says: the runs of characters drawn on it since it was last
// cleared or filled whole, with their place, magnification and colour, so a
// display too coarse for 8x8 glyphs (the terminal) can write them as text of
// its own. Fixed storage, sized once; a run that no longer fits is left out
// (its pixels are drawn all the same).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/capacity.h"

namespace atomreel {

struct TextRun {
  int32_t x, y;            // the top-left pixel of the first character
  int32_t mx, my;          // magnification
  int32_t colour;          // 0 to 15
  uint16_t first, length;  // the characters, in PageText::chars
};

struct PageText {
  static constexpr int32_t max_runs = 2048;  // every atom labelled, and the screen texts
  static constexpr int32_t max_chars = 16384;
  std::array<TextRun, max_runs> runs;
  std::array<char, max_chars> chars;
  int32_t run_count = 0;
  int32_t char_count = 0;
};
// A label of four characters on every atom of a frame of the default
// capacity, with room for the lines of a screen of text besides. Larger
// frames have their labels drawn all the same, but only the first of them
// are kept as text: no display that needs the text can show more.
static_assert(PageText::max_runs >= default_atom_capacity + 64);
static_assert(PageText::max_chars >= 4 * default_atom_capacity + 64 * 50);

void clear_page_text(PageText& text);

// Adds the run of length characters. Magnified text is made solid by drawing
// it again shifted by less than its magnification: such a repeat of the last
// run is the same text and is not added again.
void add_text_run(PageText& text, const char* chars, int32_t length, int32_t x, int32_t y,
                  int32_t mx, int32_t my, int32_t colour);

inline std::string_view run_chars(const PageText& text, const TextRun& run) {
  return {text.chars.data() + run.first, run.length};
}

}  // namespace atomreel
