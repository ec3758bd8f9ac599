// One frame by the painter's method: background, then every atom in array
// order as disc, outline, highlight and label, followed by the bonds listed
// with it, then the frame title. Atoms whose projected values are not finite
// numbers, and bond entries whose partner is no atom of the frame, are passed
// over. The pause between frames is real time, so speed keys act alike on
// every machine.
#include "render/frame_drawing.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

#include "core/numbers.h"
#include "render/bond_polygon.h"
#include "render/bond_rules.h"
#include "render/display_setup.h"
#include "render/screen_text.h"

namespace atomreel {
namespace {

constexpr int32_t mono_foreground = 15;
constexpr int32_t outline_colour = 0;
constexpr float label_shift_divisor = 0.8f;
constexpr int32_t last_labelled_slot = 500;

struct FrameColours {
  int32_t title, label, background;
};

// Monochrome: white only for the colours that ask for it, black otherwise.
int32_t white_if_15(int32_t c) { return c == mono_foreground ? mono_foreground : 0; }
// Monochrome discs, bonds and background: everything but black is white.
int32_t white_unless_0(int32_t c) { return c == 0 ? 0 : mono_foreground; }

FrameColours frame_colours(const Settings& s) {
  if (s.IMONOCHROME == 1)
    return {white_if_15(s.IFRAMETEXTCOLOR), white_if_15(s.ISYMBOLCOLOR),
            white_unless_0(s.IBACKCOLOR)};
  return {s.IFRAMETEXTCOLOR, s.ISYMBOLCOLOR, s.IBACKCOLOR};
}

int32_t add_rows(int32_t a, int32_t b) {
  const int64_t sum = int64_t{a} + b;
  return static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
}

bool finite_atom(const Projected& p, int i) {
  return std::isfinite(p.atom_screen_x(i)) && std::isfinite(p.atom_screen_y(i)) &&
         std::isfinite(p.atom_depth(i)) && std::isfinite(p.atom_screen_radius(i));
}

// More than three radii beyond an edge; exactly on the limit is drawn.
bool off_screen(const ScreenGeometry& g, float x, float y, float r) {
  const float a = g.pixel_aspect;
  return x > g.screen_max_x + 3.0f * r || x < -3.0f * r || y / a > g.screen_max_y + 3.0f * r / a ||
         y / a < -3.0f * r / a;
}

bool beyond_clip(const Session& session, int i) {
  if (session.settings.IPERSP == 2) return false;
  return session.projected.atom_depth(i) >
         session.screen.eye_distance_pixels * session.settings.CLIP;
}

void draw_disc(Session& session, int i) {
  const Settings& s = session.settings;
  const Projected& p = session.projected;
  Framebuffer& fb = session.framebuffer;
  const float a = session.screen.pixel_aspect;
  const float x = p.atom_screen_x(i), y = p.atom_screen_y(i), r = p.atom_screen_radius(i);
  const int32_t cx = trunc_to_int(x), cy = trunc_to_int(y / a);
  const int32_t hw = trunc_to_int(r), hh = trunc_to_int(r / a);
  fb.set_colour(s.IMONOCHROME == 1 ? white_unless_0(p.atom_colour(i)) : p.atom_colour(i));
  fb.fill_outlined_ellipse(cx, cy, hw, hh, outline_colour);
  if (!(s.SIZELAMP > 0)) return;
  // Rows grow downward: a positive YDELTA lifts the highlight.
  fb.set_colour(s.ILAMPCOLOR);
  fb.fill_ellipse(trunc_to_int(x + r * s.XDELTA), add_rows(cy, trunc_to_int(-r * s.YDELTA / a)),
                  trunc_to_int(r * s.SIZELAMP), trunc_to_int(r * s.SIZELAMP / a));
}

void draw_label(Session& session, int i, int32_t colour) {
  const Settings& s = session.settings;
  const Projected& p = session.projected;
  const float a = session.screen.pixel_aspect;
  const float r = p.atom_screen_radius(i);
  float size, dx, dy;
  if (s.IFIXSYMBOL == 1) {
    size = session.view.screen_scale * s.SYMBOLSIZE * s.RADSCALE;
    dx = size * s.XDELSYMBOL / label_shift_divisor;
    dy = size * s.YDELSYMBOL / label_shift_divisor;
  } else {
    size = r * s.SYMBOLSIZE;
    dx = r * s.XDELSYMBOL * s.SYMBOLSIZE / label_shift_divisor;
    dy = r * s.YDELSYMBOL * s.SYMBOLSIZE / label_shift_divisor;
  }
  draw_atom_label(session.framebuffer, session.frame.atom_label(i),
                  trunc_to_int(p.atom_screen_x(i)), trunc_to_int(dx),
                  trunc_to_int(p.atom_screen_y(i) / a), trunc_to_int(dy / a),
                  trunc_to_int(size / a), colour);
}

void draw_bonds(Session& session, int i, BondPolygon& polygon) {
  const Settings& s = session.settings;
  const BondList& b = session.bonds;
  const int count = b.bond_count(i) < max_bonds_per_atom ? b.bond_count(i) : max_bonds_per_atom;
  for (int j = 1; j <= count; ++j) {
    const int k = b.bond_partner(i, j);
    if (k < 1 || k > session.frame.atom_count || !finite_atom(session.projected, k)) continue;
    if (beyond_clip(session, k)) continue;
    if (s.KEEPBONDS == 1 && !drawn_from_farther_atom(session, i, k)) continue;
    if (!build_bond_polygon(session, i, j, polygon)) continue;
    clip_bond_polygon(session.screen, polygon);
    if (polygon.count == 0) continue;
    const int32_t c = b.bond_colour(i, j);
    session.framebuffer.fill_polygon(polygon.vertex_x, polygon.vertex_row, polygon.count,
                                     s.IMONOCHROME == 1 ? white_unless_0(c) : c, outline_colour);
  }
}

void draw_atom(Session& session, int i, int32_t label_colour, BondPolygon& polygon) {
  const Settings& s = session.settings;
  const Projected& p = session.projected;
  if (!finite_atom(p, i)) return;
  if (s.IDISPLAYCELL != 1 &&
      off_screen(session.screen, p.atom_screen_x(i), p.atom_screen_y(i), p.atom_screen_radius(i)))
    return;
  if (beyond_clip(session, i)) return;
  draw_disc(session, i);
  if (s.IDISPLAYSYMBOL == 1 && session.frame.atom_element(i) <= last_labelled_slot)
    draw_label(session, i, label_colour);
  if (session.bonds.bond_count(i) > 0) draw_bonds(session, i, polygon);
}

}  // namespace

void draw_frame(Session& session) {
  const Settings& s = session.settings;
  const FrameColours colours = frame_colours(s);
  fill_screen(session.framebuffer, session.screen, colours.background);
  BondPolygon polygon;
  const int n = session.frame.atom_count < max_atoms ? session.frame.atom_count : max_atoms;
  for (int i = 1; i <= n; ++i) draw_atom(session, i, colours.label, polygon);
  if (s.IFRAMETEXT == 1)
    draw_screen_text(session.framebuffer, session.screen, session.frame.frame_title, s.XFRAMETEXT,
                     s.YFRAMETEXT, s.IFRAMETEXTSIZE, colours.title);
  if (s.IWAIT != 0) frame_delay(s.IWAIT);
}

void frame_delay(int n) {
  if (n <= 0) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(int64_t{n} * 10));
}

}  // namespace atomreel
