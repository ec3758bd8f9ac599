// The picture's tables in display mode 16 with the built-in settings, for the
// drawing tests: atoms and bonds are placed directly in the projected arrays and the
// bond lists, so each test states exactly the picture it draws.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "render/display_setup.h"
#include "render/frame_drawing.h"
#include "support/picture_tables.h"

namespace atomreel {

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s = std::make_unique<PictureTables>();
    set_default_settings(s->settings);
    s->units.console_out = &console;
    open_graphics(s->settings, s->units, nullptr, s->framebuffer, s->screen);
    setup_screen_geometry(s->settings, s->framebuffer, s->screen);
    s->view.screen_scale = 20;
    s->view.initial_screen_scale = 20;
    s->settings.IPERSP = 0;  // parallel unless a test asks for perspective
  }

  // Atom n at x pixels across, y_rows rows down (stored in square units).
  void place(int n, float x, float y_rows, float radius, int colour, float depth = 0) {
    Projected& p = s->projected;
    p.atom_screen_x(n) = x;
    p.atom_screen_y(n) = y_rows * s->screen.pixel_aspect;
    p.atom_screen_radius(n) = radius;
    p.atom_colour(n) = colour;
    p.atom_depth(n) = depth;
    s->frame.atom_element(n) = 6;
    s->frame.atom_label(n) = Label("C");
    if (n > s->frame.atom_count) s->frame.atom_count = n;
  }

  // Entry in the list of atom i: partner k, split t, width w (model units).
  void bond(int i, int k, int colour, float width = 0.5f, float split = 0.5f) {
    BondList& b = s->bonds;
    const int j = ++b.bond_count(i);
    b.bond_partner(i, j) = k;
    b.bond_split(i, j) = split;
    b.bond_width(i, j) = width;
    b.bond_colour(i, j) = colour;
  }

  uint8_t at(int x, int y) const {
    return s->framebuffer.pixel(s->framebuffer.active_page(), x, y);
  }

  int count_colour(int colour) const {
    int n = 0;
    for (int y = 0; y < s->framebuffer.height(); ++y)
      for (int x = 0; x < s->framebuffer.width(); ++x) n += at(x, y) == colour;
    return n;
  }

  Scene scene() const { return s->scene(); }
  void draw() { draw_frame(s->scene(), s->drawing, s->framebuffer); }

  std::unique_ptr<PictureTables> s;
  std::ostringstream console;
};

}  // namespace atomreel
