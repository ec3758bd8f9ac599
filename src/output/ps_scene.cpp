// Discs, highlights, labels and bond bands of a snapshot. Each disc, label
// and band is a group of lines written only when every number fits its field:
// PostScript cannot read a field of asterisks, so whatever would not fit is
// dropped, as the range tests drop what lies off the page. A band that runs
// beyond the fields is cut to the page instead, as the screen cuts it to the
// screen, so a bond the screen shows is not lost. There is no highlight when
// SIZELAMP is 0 or less, as on the screen. A label is written only from a
// font size of one point (scalefont 0 stops the page), and its parentheses
// and backslashes are escaped so the string stays one string.
#include "output/ps_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "output/fixed_fields.h"
#include "output/ps_colour_names.h"
#include "render/band_clip.h"
#include "render/bond_band.h"
#include "render/bond_rules.h"

namespace atomreel {
namespace {

constexpr float field_min = -99.9f;  // F5.1 holds -99.9 to 999.9
constexpr float field_max = 999.9f;

bool in_field(float v) { return v >= field_min && v <= field_max; }

// Lines of one disc, label or band, kept back until the whole group fits.
class LineGroup {
 public:
  explicit LineGroup(OutputFile& out) : out_(out) { text_.reserve(1024); }
  void start() {
    text_.clear();
    fits_ = true;
  }
  void text(std::string_view t) { text_.append(t); }
  void name(std::string_view colour) {  // 11 characters, trailing blanks included
    text_.append(colour);
    text_.append(colour.size() < 11 ? 11 - colour.size() : 0, ' ');
  }
  void real(float v, int w, int d) { fits_ = append_f(text_, v, w, d) && fits_; }
  void integer(int32_t v, int w) { fits_ = append_i(text_, v, w) && fits_; }
  void mm(float v, int w = 5) {
    real(v, w, 1);
    text_.append(" mm ");
  }
  void end_line() { text_.push_back('\n'); }
  bool commit() {
    if (fits_) out_.write(text_);
    return fits_;
  }

 private:
  OutputFile& out_;
  std::string text_;
  bool fits_ = true;
};

struct PsFrame {
  const Scene& scene;
  const Settings& set;
  const Projected& pr;
  float p;     // mm_per_pixel
  float cone;  // cone_length
  float D;     // eye_distance_pixels
  float S;     // screen_scale
};

bool beyond_clip(const PsFrame& sc, int i) {
  return sc.set.IPERSP != 2 && sc.pr.atom_depth(i) > sc.D * sc.set.CLIP;
}

void write_atom_disc(LineGroup& g, float x, float y, float r, int colour, float outline) {
  g.real(outline, 5, 2);
  g.text(" ");
  g.name(ps_colour_name(colour));
  g.text(" ");
  g.mm(x);
  g.mm(y);
  g.mm(r);
  g.text("doAAtom");
  g.end_line();
}

void write_atom_lamp(LineGroup& g, float x, float y, float r) {
  g.mm(x, 6);
  g.mm(y, 6);
  g.mm(r, 6);
  g.text("doALamp");
  g.end_line();
}

// The label's text: up to its last non-blank among the first four characters
// once the later ones are blank, with the string's own special characters
// escaped.
void append_label_string(LineGroup& g, const Label& label) {
  int n = 4;
  while (n > 1 && label(n) == ' ') --n;
  std::string_view chars = label.view().substr(0, static_cast<std::size_t>(n));
  std::size_t used = 2;
  g.text("(");
  for (char c : chars) {
    if (c == '(' || c == ')' || c == '\\') {
      g.text("\\");
      ++used;
    }
    g.text(std::string_view(&c, 1));
    ++used;
  }
  g.text(")");
  for (; used < 6; ++used) g.text(" ");
}

void write_atom_symbol(LineGroup& g, const Label& label, float x, float dx, float y, float dy,
                       float size) {
  float xs = x + dx;
  if (label(2) != ' ') xs = xs + 0.8f * dx;
  if (label(3) != ' ') xs = xs + 0.8f * dx;
  const float ys = y + dy;
  g.text("  ");
  append_label_string(g, label);
  g.text(" ");
  g.mm(xs, 6);
  g.mm(ys, 6);
  g.integer(trunc_to_int(size), 4);
  g.text(" showSymbol");
  g.end_line();
}

void write_label(const PsFrame& sc, LineGroup& g, int i, float x, float y, float r) {
  const Settings& s = sc.set;
  if (s.IDISPLAYSYMBOL != 1 || sc.scene.frame.atom_element(i) > 500) return;
  const float base = s.IFIXPSSYMBOL == 1 ? sc.S * sc.p * s.RADSCALE : r;
  const float gain = s.SYMBOLSIZE * s.PSSYMBOLSIZE / 0.8f;
  const float dx = base * s.PSXDELSYMBOL * gain;
  const float dy = -base * s.PSYDELSYMBOL * gain;
  const float size = 3.4f * gain * base;
  if (!(size > 0.001f) || trunc_to_int(size) < 1) return;
  g.start();
  write_atom_symbol(g, sc.scene.frame.atom_label(i), x, dx, y, dy, size);
  g.commit();
}

void append_points(LineGroup& g, std::initializer_list<PsPoint> points) {
  for (const PsPoint& q : points) {
    g.mm(q.x);
    g.mm(q.y);
  }
}

// The band's outline through its four corners, drawn outline wide.
void append_band_outline(LineGroup& g, std::initializer_list<PsPoint> corners, float outline) {
  g.text(" ");
  append_points(g, corners);
  g.text("bondOtl");
  g.end_line();
  g.text(" ");
  g.real(outline, 5, 2);
  g.text(" bondWidt");
  g.end_line();
}

void write_arc_bond(LineGroup& g, const PsBand& b, int colour, float outline, const BondArc& arc) {
  const auto centre_and_angles = [&] {
    g.text(" ");
    g.mm(arc.centre.x);
    g.mm(arc.centre.y);
    g.mm(arc.radius);
    g.real(arc.start_angle, 7, 2);
    g.text(" ");
    g.real(arc.end_angle, 7, 2);
    g.text(" ");
  };
  centre_and_angles();
  g.text("bondArcn");
  g.end_line();
  g.text(" ");
  g.name(ps_colour_name(colour));
  g.text(" ");
  append_points(g, {b.a2, b.b2});
  g.text("bondFill");
  g.end_line();
  g.text(" ");
  append_points(g, {b.a1, b.a2, b.b2, b.b1});
  g.text("bondOtl");
  g.end_line();
  centre_and_angles();
  g.text("arc");
  g.end_line();
  g.text(" ");
  g.real(outline, 5, 2);
  g.text(" bondWidt");
  g.end_line();
}

void write_flat_bond(LineGroup& g, const PsBand& b, int colour, float outline) {
  g.text(" ");
  g.name(ps_colour_name(colour));
  g.text(" ");
  append_points(g, {b.a1, b.a2, b.b2, b.b1});
  g.text("bondFillSimple");
  g.end_line();
  append_band_outline(g, {b.a1, b.a2, b.b2, b.b1}, outline);
}

// False when the width would need a division by zero.
bool band_outline_width(const PsFrame& sc, int i, float w, float& outline) {
  const float b = sc.set.PSBORDERMAX;
  if (sc.set.IPERSP == 2) {
    outline = 0.5f * b;
    return true;
  }
  outline = 2.0f * b * w * sc.S * sc.p / 20.0f;
  if (sc.set.IPERSP != 1) return true;
  if (sc.D == 0) return false;
  const float g = 1.0f - sc.pr.atom_depth(i) / sc.D;
  if (g == 0) return false;
  outline = outline / g;
  return true;
}

enum class BandFit { none, whole, cut };

BandFit band_in_millimetres(const Scene& s, int i, int j, float p, PsBand& band) {
  BondBand q{};
  if (!build_bond_band(s, i, j, q)) return BandFit::none;
  band.a1 = {q.qx[0] * p, q.qy[0] * p};
  band.b1 = {q.qx[1] * p, q.qy[1] * p};
  band.b2 = {q.qx[2] * p, q.qy[2] * p};
  band.a2 = {q.qx[3] * p, q.qy[3] * p};
  for (const PsPoint& c : {band.a1, band.b1, band.b2, band.a2}) {
    if (!in_field(c.x) || !in_field(c.y)) return BandFit::cut;
  }
  return BandFit::whole;
}

// The page in drawing millimetres: its height across, its width down, as far
// as the number fields reach.
struct PageBox {
  float right, bottom;
};

PageBox page_box(const Settings& s) {
  return {std::min(s.PAGEHEIGHT, field_max), std::min(s.PAGEWIDTH, field_max)};
}

// The segment a-b cut to the page; false when it misses the page.
bool clip_segment(PsPoint& a, PsPoint& b, const PageBox& box) {
  const double ax = a.x, ay = a.y;
  const double dx = static_cast<double>(b.x) - ax, dy = static_cast<double>(b.y) - ay;
  // Each border as p t <= q for the points a + t (b - a), 0 <= t <= 1.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax, static_cast<double>(box.right) - ax, ay,
                       static_cast<double>(box.bottom) - ay};
  double t0 = 0, t1 = 1;
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
  }
  if (t0 > t1) return false;
  const auto on_page = [&box](double x, double y) {
    return PsPoint{std::clamp(static_cast<float>(x), 0.0f, box.right),
                   std::clamp(static_cast<float>(y), 0.0f, box.bottom)};
  };
  a = on_page(ax + t0 * dx, ay + t0 * dy);
  b = on_page(ax + t1 * dx, ay + t1 * dy);
  return true;
}

// The part of the band on the page, filled as a fan of four-cornered pieces
// (the last may repeat a corner), then the long edges as far as they lie on
// the page (one off the page is a path of no length, which strokes nothing).
// Always flat: the arc belongs to the band's whole start.
bool write_cut_bond(LineGroup& g, const PsBand& b, const PageBox& box, int colour, float outline) {
  const BondBand mm{{b.a1.x, b.b1.x, b.b2.x, b.a2.x}, {b.a1.y, b.b1.y, b.b2.y, b.a2.y}};
  ClippedBand cut;
  clip_band(mm, box.right, box.bottom, cut);
  if (cut.count < 3) return false;
  const auto vertex = [&cut](int m) {
    const auto u = static_cast<std::size_t>(std::min(m, cut.count - 1));
    return PsPoint{cut.x[u], cut.y[u]};
  };
  for (int k = 1; k + 1 < cut.count; k += 2) {
    g.text(" ");
    g.name(ps_colour_name(colour));
    g.text(" ");
    append_points(g, {vertex(0), vertex(k), vertex(k + 1), vertex(k + 2)});
    g.text("bondFillSimple");
    g.end_line();
  }
  PsPoint a1 = b.a1, a2 = b.a2, b1 = b.b1, b2 = b.b2;
  if (!clip_segment(a1, a2, box)) a1 = a2 = vertex(0);
  if (!clip_segment(b1, b2, box)) b1 = b2 = vertex(0);
  append_band_outline(g, {a1, a2, b2, b1}, outline);
  return true;
}

void write_bond(const PsFrame& sc, LineGroup& g, int i, int j) {
  const BondList& bl = sc.scene.bonds;
  const int k = bl.bond_partner(i, j);
  if (k < 1 || k > sc.scene.frame.atom_count) return;
  if (beyond_clip(sc, k)) return;
  // With KEEPBONDS = 1 both atoms list the bond: it goes with the farther one.
  if (sc.set.KEEPBONDS == 1 && !drawn_from_farther_atom(sc.scene, i, k)) return;
  PsBand band;
  float outline = 0;
  const BandFit fit = band_in_millimetres(sc.scene, i, j, sc.p, band);
  if (fit == BandFit::none) return;
  if (!band_outline_width(sc, i, bl.bond_width(i, j), outline)) return;
  const int colour = limited_ps_colour(bl.bond_colour(i, j));
  if (fit == BandFit::cut) {
    g.start();
    if (write_cut_bond(g, band, page_box(sc.set), colour, outline)) g.commit();
    return;
  }
  if (sc.set.IPSBOND == 1) {
    BondArc arc;
    const PsPoint pi{sc.pr.atom_screen_x(i), sc.pr.atom_screen_y(i)};
    const PsPoint pk{sc.pr.atom_screen_x(k), sc.pr.atom_screen_y(k)};
    if (!bond_end_arc(band, pi, sc.pr.atom_depth(i), pk, sc.pr.atom_depth(k), sc.cone, arc)) {
      return;
    }
    g.start();
    write_arc_bond(g, band, colour, outline, arc);
  } else {
    g.start();
    write_flat_bond(g, band, colour, outline);
  }
  g.commit();
}

void write_atom(const PsFrame& sc, LineGroup& g, int i) {
  const Settings& s = sc.set;
  if (beyond_clip(sc, i)) return;
  const float R = sc.pr.atom_screen_radius(i);
  const float outline = s.IPERSP == 2 ? s.PSBORDERMAX : R * s.PSBORDERMAX * sc.p / 20.0f;
  const float X = sc.pr.atom_screen_x(i);
  const float Y = sc.pr.atom_screen_y(i);
  const float x = X * sc.p;
  const float y = Y * sc.p;
  const float r = R * sc.p;
  if (!in_field(x) || !in_field(y)) return;
  g.start();
  write_atom_disc(g, x, y, r, limited_ps_colour(sc.pr.atom_colour(i)), outline);
  if (!g.commit()) return;  // a disc too large to write goes with its bonds
  if (s.SIZELAMP > 0) {
    g.start();
    write_atom_lamp(g, (X + R * s.XDELTA) * sc.p, (Y - R * s.YDELTA) * sc.p, R * s.SIZELAMP * sc.p);
    g.commit();
  }
  write_label(sc, g, i, x, y, r);
  const int count = sc.scene.bonds.bond_count(i);
  for (int j = 1; j <= count && j <= max_bonds_per_atom; ++j) write_bond(sc, g, i, j);
}

}  // namespace

float direction_degrees(float x, float y) {
  if (x == 0) {
    if (y > 0) return 90.0f;
    if (y < 0) return 270.0f;
  }
  double a =
      std::atan2(static_cast<double>(y), static_cast<double>(x)) * (180.0 / std::numbers::pi);
  if (a < 0) a += 360.0;
  const float degrees = static_cast<float>(a);
  return degrees >= 360.0f ? 0.0f : degrees;  // a tiny negative angle rounds up to 360
}

bool bond_end_arc(const PsBand& band, PsPoint pi, float zi, PsPoint pk, float zk, float cone_length,
                  BondArc& arc) {
  const float ex = pk.x - pi.x;
  const float ey = pk.y - pi.y;
  const float d = fsqrt(ex * ex + ey * ey);
  if (!(d > 0)) return false;
  const float h = cone_length * (1.0f - fatan((zk - zi) / d) / (pi_single / 2.0f));
  const float ux = ((band.a2.x - band.a1.x) + (band.b2.x - band.b1.x)) / 2.0f;
  const float uy = ((band.a2.y - band.a1.y) + (band.b2.y - band.b1.y)) / 2.0f;
  const float L = fsqrt(ux * ux + uy * uy);
  if (!(L > 0)) return false;
  arc.centre.x = (band.a1.x + band.b1.x) / 2.0f + h * ux / L;
  arc.centre.y = (band.a1.y + band.b1.y) / 2.0f + h * uy / L;
  const float rx = band.a1.x - arc.centre.x;
  const float ry = band.a1.y - arc.centre.y;
  arc.radius = fsqrt(rx * rx + ry * ry);
  arc.start_angle = direction_degrees(rx, ry);
  arc.end_angle = direction_degrees(band.b1.x - arc.centre.x, band.b1.y - arc.centre.y);
  return true;
}

void write_ps_scene(const Scene& scene, const PsScale& scale, OutputFile& out) {
  const PsFrame sc{scene,
                   scene.settings,
                   scene.projected,
                   scale.mm_per_pixel,
                   scale.cone_length,
                   scene.screen.eye_distance_pixels,
                   scene.view.screen_scale};
  LineGroup group(out);
  const int count = std::min(scene.frame.atom_count, atom_capacity(scene.frame));
  for (int i = 1; i <= count; ++i) write_atom(sc, group, i);
}

}  // namespace atomreel
