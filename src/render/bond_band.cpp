// The band of one bond: where it leaves the first atom's sphere (with the
// perspective factor), its half-widths with the depth taper, and where it ends
// (the partner's centre, or just inside its rim at a tie). Every division is
// checked first: a band without direction or with a zero denominator is not
// built, so callers draw nothing for it.
#include "render/bond_band.h"

#include <cmath>

#include "core/numbers.h"
#include "render/bond_rules.h"

namespace atomreel {
namespace {

struct BandInputs {
  float xi, yi, zi, ri;  // first atom
  float xk, yk, zk, rk;  // partner
  float t, w;            // split and width of the entry
};

bool perspective_band(int32_t ipersp) { return ipersp != 0 && ipersp != 2; }

// Fraction of the image that matches fraction t of the bond in space.
bool perspective_factor(const Session& session, const BandInputs& b, float& f) {
  f = 1;
  if (!perspective_band(session.settings.IPERSP)) return true;
  const float d = session.screen.eye_distance_pixels;
  if (d == 0) return false;
  const float denominator = (1.0f - b.zi / d) - b.t * (b.zk - b.zi) / d;
  if (denominator == 0) return false;
  f = (1.0f - b.zk / d) / denominator;
  return true;
}

bool half_widths(const Session& session, const BandInputs& b, float& wi, float& wk) {
  const Settings& s = session.settings;
  if (s.IPERSP == 2) {
    wi = b.ri * 0.1f;
    wk = wi * s.FAC2;
    return true;
  }
  const float sc = session.view.screen_scale;
  if (sc == 0) return false;
  const float g = (s.FAC2 - 1.0f) * (b.zk - b.zi) / sc + 1.0f;
  if (g == 0) return false;
  if (s.IPERSP == 0) {
    wi = sc * b.w / g;
    wk = sc * b.w * g;
    return true;
  }
  const float d = session.screen.eye_distance_pixels;
  const float ei = 1.0f - b.zi / d;  // d != 0: checked by perspective_factor
  const float ek = 1.0f - b.zk / d;
  if (ei == 0 || ek == 0) return false;
  wi = sc * b.w / (ei * g);
  wk = sc * b.w * g / ek;
  return true;
}

BandInputs inputs_of(const Session& session, int i, int j) {
  const Projected& p = session.projected;
  const int k = session.bonds.bond_partner(i, j);
  return {p.atom_screen_x(i),
          p.atom_screen_y(i),
          p.atom_depth(i),
          p.atom_screen_radius(i),
          p.atom_screen_x(k),
          p.atom_screen_y(k),
          p.atom_depth(k),
          p.atom_screen_radius(k),
          session.bonds.bond_split(i, j),
          session.bonds.bond_width(i, j)};
}

bool all_finite(const BondBand& band) {
  for (int c = 0; c < 4; ++c)
    if (!std::isfinite(band.qx[c]) || !std::isfinite(band.qy[c])) return false;
  return true;
}

}  // namespace

bool build_bond_band(const Session& session, int i, int j, BondBand& band) {
  const int n = session.frame.atom_count;
  if (i < 1 || i > n || j < 1 || j > max_bonds_per_atom) return false;
  const int k = session.bonds.bond_partner(i, j);
  if (k < 1 || k > n) return false;
  const BandInputs b = inputs_of(session, i, j);
  const float bsc = session.settings.BSC;
  float f = 1, wi = 0, wk = 0;
  if (!perspective_factor(session, b, f) || !half_widths(session, b, wi, wk)) return false;

  const float mx = b.xi + b.t * f * bsc * (b.xk - b.xi);
  const float my = b.yi + b.t * f * bsc * (b.yk - b.yi);
  const float ux = b.xk - mx;
  const float uy = b.yk - my;
  const float length = fsqrt(ux * ux + uy * uy);
  if (!(length > 0) || !std::isfinite(length)) return false;
  const float nx = -uy / length;
  const float ny = ux / length;

  float ex = b.xk, ey = b.yk;
  if (session.settings.KEEPBONDS == 1 && k < i && atoms_tie(session, i, k)) {
    // The partner is already on the screen: stop just inside its rim.
    ex = b.xk - (ux / length) * b.rk * bsc;
    ey = b.yk - (uy / length) * b.rk * bsc;
  }
  band.qx[0] = mx + wi * nx;
  band.qy[0] = my + wi * ny;
  band.qx[1] = mx - wi * nx;
  band.qy[1] = my - wi * ny;
  band.qx[2] = ex - wk * nx;
  band.qy[2] = ey - wk * ny;
  band.qx[3] = ex + wk * nx;
  band.qy[3] = ey + wk * ny;
  return all_finite(band);
}

}  // namespace atomreel
