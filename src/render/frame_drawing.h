// Drawing one frame on the active page by the painter's method.
#pragma once

#include "core/session.h"

namespace atomreel {

void draw_frame(Session& session);

// A real pause of n units of 10 ms (nothing for n <= 0).
void frame_delay(int n);

}  // namespace atomreel
