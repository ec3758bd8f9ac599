// The two tests that keep an atom out of the picture, shared by its disc and
// by every bond that runs to it: projected values that are no finite numbers,
// and a place beyond the clip plane (never with IPERSP = 2).
#pragma once

#include <cmath>

#include "core/session.h"

namespace atomreel {

// All four values tested, without a branch: they are rarely anything else.
inline bool finite_atom(const Projected& p, int i) {
  return std::isfinite(p.atom_screen_x(i)) & std::isfinite(p.atom_screen_y(i)) &
         std::isfinite(p.atom_depth(i)) & std::isfinite(p.atom_screen_radius(i));
}

inline bool beyond_clip(const Session& session, int i) {
  if (session.settings.IPERSP == 2) return false;
  return session.projected.atom_depth(i) >
         session.screen.eye_distance_pixels * session.settings.CLIP;
}

}  // namespace atomreel
