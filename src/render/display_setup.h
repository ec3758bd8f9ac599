// Entering and leaving graphics, and the screen constants.
#pragma once

#include <iosfwd>

#include "core/session.h"

namespace atomreel {

void open_graphics(Session& session);
void setup_screen_geometry(Session& session);
void fill_screen(Framebuffer& fb, const ScreenGeometry& g, int colour);
// Clears the active page, leaves graphics, closes the display.
void close_graphics(Session& session);

}  // namespace atomreel
