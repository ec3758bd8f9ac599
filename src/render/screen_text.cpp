// Text on the graphics screen: lines placed by screen fractions, atom labels
// beside their atoms, and the title-screen lines. Magnified text is solid:
// every glyph bit fills its whole cell, cut to the screen first, so an absurd
// size costs no more than the pixels the screen shows.
#include "render/screen_text.h"

#include <algorithm>
#include <cstdint>

#include "core/numbers.h"

namespace atomreel {
namespace {

// The text at magnification m (the scale already set), solid.
void draw_solid(Framebuffer& fb, const char* chars, int length, int32_t px, int32_t py, int32_t m,
                int32_t colour) {
  if (m == 1) {
    fb.draw_text(chars, length, px, py, colour);
  } else {
    fb.fill_text(chars, length, px, py, colour);
  }
}

}  // namespace

void draw_screen_text(Framebuffer& fb, const ScreenGeometry& g, const TextLine& text,
                      float x_fraction, float y_fraction, int size, int colour) {
  int32_t m = size / 12;
  if (m == 0) m = 1;
  if (m < 0) return;
  fb.set_text_scale(m, m);
  const int32_t px = trunc_to_int(g.screen_max_x * x_fraction);
  const int32_t py = trunc_to_int(g.screen_max_y * (1.0f - y_fraction));
  draw_solid(fb, text.chars.data(), TextLine::length(), px, py, m, colour);
}

void draw_atom_label(Framebuffer& fb, const Label& label, int x, int dx, int y, int dy, int size,
                     int colour) {
  int32_t m = size / 8;
  if (m == 0) m = 1;
  if (m < 0) return;
  fb.set_text_scale(m, m);
  int32_t px = clamp_to_int(int64_t{x} + dx);
  const int32_t py = clamp_to_int(int64_t{y} + dy);
  // Longer labels move further left, so they stay roughly centred.
  const float shift = 0.8f * static_cast<float>(dx);
  if (label(2) != ' ') px = trunc_to_int(static_cast<float>(px) + shift);
  if (label(3) != ' ') px = trunc_to_int(static_cast<float>(px) + shift);
  draw_solid(fb, label.chars.data(), Label::length(), px, py, m, colour);
}

void draw_intro_texts(const Settings& s, const ScreenGeometry& g, Framebuffer& fb) {
  for (int n = 1; n <= title_lines; ++n) {
    if (!(s.YTEXT(n) > 0)) continue;
    int colour = s.ITEXTCOLOR(n);
    if (s.IMONOCHROME == 1) colour = colour == 0 ? 0 : 15;
    draw_screen_text(fb, g, s.TEXT(n), s.XTEXT(n), s.YTEXT(n), s.ITEXTSIZE(n), colour);
  }
  fb.set_text_scale(1, 1);
}

}  // namespace atomreel
