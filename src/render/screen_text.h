// Text on the graphics screen.
#pragma once

#include "core/fixed_text.h"
#include "core/session.h"

namespace atomreel {

void draw_screen_text(Framebuffer& fb, const ScreenGeometry& g, const TextLine& text,
                      float x_fraction, float y_fraction, int size, int colour);
void draw_atom_label(Framebuffer& fb, const Label& label, int x, int dx, int y, int dy, int size,
                     int colour);
void draw_intro_texts(Session& session);

}  // namespace atomreel
