// The farther-atom rule for bonds listed with both their atoms. The eye point
// needs a screen scale; without one (never after the fit) depth decides, so
// nothing divides by zero.
#include "render/bond_rules.h"

namespace atomreel {
namespace {

bool measured_from_eye(const Session& session) {
  return session.settings.IPERSP == 1 && session.view.screen_scale != 0;
}

}  // namespace

float eye_distance_squared(const Session& session, int i) {
  const Vec3& c = session.view.view_centre;
  const float s = session.view.screen_scale;
  const float eye_z = (s != 0 ? session.screen.eye_distance_pixels / s : 0.0f) + c.z;
  const float dx = session.frame.atom_x(i) - c.x;
  const float dy = session.frame.atom_y(i) - c.y;
  const float dz = eye_z - session.frame.atom_z(i);
  return dx * dx + dy * dy + dz * dz;
}

bool drawn_from_farther_atom(const Session& session, int i, int k) {
  if (measured_from_eye(session))
    return !(eye_distance_squared(session, i) < eye_distance_squared(session, k));
  const Projected& p = session.projected;
  return !(p.atom_depth(k) < p.atom_depth(i));
}

bool atoms_tie(const Session& session, int i, int k) {
  if (measured_from_eye(session))
    return eye_distance_squared(session, i) == eye_distance_squared(session, k);
  return session.projected.atom_depth(k) == session.projected.atom_depth(i);
}

}  // namespace atomreel
