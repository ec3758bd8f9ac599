// Screen position, depth, radius and colour of every atom in one of the three
// projections. Guards of our own in the perspective: an atom at or beyond the
// eye plane gets factor 0 and the largest depth, so the depth clip hides it
// whatever CLIP is; the sphere correction is skipped where it has no meaning.
#include <cmath>
#include <limits>

#include "core/numbers.h"
#include "view/view_geometry.h"

namespace atomreel {
namespace {

struct Atom {
  float x, y, z;
  int32_t element;
};

void project_depth_scaled(const Settings& s, const ScreenGeometry& g, const ViewValues& v,
                          const Atom& a, int i, Projected& p) {
  const float sc = v.screen_scale;
  p.atom_depth(i) = (a.z - v.view_depth_min) * v.depth_zoom_scale;
  const float f = (1.0f - s.ZZOOM) + p.atom_depth(i);
  p.atom_screen_x(i) = (a.x - v.view_centre.x) * sc * f + g.screen_centre_x;
  p.atom_screen_y(i) = (a.y - v.view_mid_y) * sc * f + g.screen_centre_y;
  p.atom_colour(i) = s.IATOMCOLOR(a.element);
  p.atom_screen_radius(i) = s.RADVDW(a.element) * f * sc * s.RADSCALE;
}

void project_parallel(const Settings& s, const ScreenGeometry& g, const ViewValues& v,
                      const Atom& a, int i, Projected& p) {
  const float sc = v.screen_scale;
  p.atom_depth(i) = (a.z - v.view_centre.z) * sc;
  p.atom_screen_x(i) = (a.x - v.view_centre.x) * sc + g.screen_centre_x;
  p.atom_screen_y(i) = (a.y - v.view_centre.y) * sc + g.screen_origin_y;
  p.atom_colour(i) = s.IATOMCOLOR(a.element);
  p.atom_screen_radius(i) = s.RADVDW(a.element) * sc * s.RADSCALE;
}

// Widens the disc to the outline of the sphere seen off the axis. Skipped when
// the atom lies within one radius of the eye (a^2 <= 1) or the factor is not a
// finite number (a radius of 0).
void correct_sphere_radius(const Settings& s, const ScreenGeometry& g, const ViewValues& v,
                           int32_t element, int i, Projected& p) {
  const float d = g.eye_distance_pixels;
  const float u = p.atom_screen_x(i) - g.screen_centre_x;
  const float w = p.atom_screen_y(i) - g.screen_origin_y;
  const float gf = 1.0f - p.atom_depth(i) / d;
  const float rho = fsqrt(u * u + w * w) * gf;
  const float r0 = s.RADVDW(element) * s.RADSCALE * v.screen_scale;
  const float a = (d - p.atom_depth(i)) / r0;
  const float b = rho / r0;
  const float q = a * a + b * b - 1.0f;
  if (!(q > 0) || !(a * a > 1.0f)) return;
  const float radius = p.atom_screen_radius(i) * (a * fsqrt(q) + b) / (a * a - 1.0f);
  if (std::isfinite(radius)) p.atom_screen_radius(i) = radius;
}

void project_perspective(const Settings& s, const ScreenGeometry& g, const ViewValues& v,
                         const Atom& a, int i, Projected& p) {
  const float sc = v.screen_scale;
  const float d = g.eye_distance_pixels;
  p.atom_depth(i) = (a.z - v.view_centre.z) * sc;
  const float g_eye = 1.0f - p.atom_depth(i) / d;
  p.atom_colour(i) = s.IATOMCOLOR(a.element);
  if (!(g_eye > 0) || !std::isfinite(g_eye)) {
    // At or beyond the eye: nothing can be seen, so the atom collapses onto
    // the reference point and lies behind every clip plane.
    p.atom_depth(i) = std::numeric_limits<float>::max();
    p.atom_screen_x(i) = g.screen_centre_x;
    p.atom_screen_y(i) = g.screen_origin_y;
    p.atom_screen_radius(i) = 0;
    return;
  }
  const float m = sc / g_eye;
  p.atom_screen_x(i) = (a.x - v.view_centre.x) * m + g.screen_centre_x;
  p.atom_screen_y(i) = (a.y - v.view_centre.y) * m + g.screen_origin_y;
  p.atom_screen_radius(i) = s.RADVDW(a.element) * m * s.RADSCALE;
  if (s.IPERSP == 1 && sc <= v.initial_screen_scale + 0.00001f)
    correct_sphere_radius(s, g, v, a.element, i, p);
}

}  // namespace

void project_atoms(const Settings& s, const ScreenGeometry& g, const ViewValues& v,
                   const Frame& f, Projected& p) {
  for (int i = 1; i <= f.atom_count; ++i) {
    const Atom a{f.atom_x(i), f.atom_y(i), f.atom_z(i), f.atom_element(i)};
    if (s.IPERSP == 2)
      project_depth_scaled(s, g, v, a, i, p);
    else if (s.IPERSP == 0)
      project_parallel(s, g, v, a, i, p);
    else
      project_perspective(s, g, v, a, i, p);
  }
}

}  // namespace atomreel
