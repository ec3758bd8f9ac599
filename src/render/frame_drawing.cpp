// One frame by the painter's method: background, then every atom in array
// order as disc, outline, highlight and label, followed by the bonds listed
// with it, then the frame title. Atoms whose projected values are not finite
// numbers, and bond entries whose partner is no atom of the frame, are passed
// over. The pause between frames is real time, so speed keys act alike on
// every machine.
#include "render/frame_drawing.h"

#include <chrono>
#include <cstdint>
#include <thread>

#include "core/numbers.h"
#include "render/atom_checks.h"
#include "render/bond_batch.h"
#include "render/bond_polygon.h"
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

// More than three radii beyond an edge; exactly on the limit is drawn.
bool off_screen(const ScreenGeometry& g, float x, float y, float r) {
  const float a = g.pixel_aspect;
  return x > g.screen_max_x + 3.0f * r || x < -3.0f * r || y / a > g.screen_max_y + 3.0f * r / a ||
         y / a < -3.0f * r / a;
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

void fill_band(Session& session, const int32_t* xs, const int32_t* rows, int32_t count,
               int32_t colour) {
  const int32_t c = session.settings.IMONOCHROME == 1 ? white_unless_0(colour) : colour;
  session.framebuffer.fill_polygon(xs, rows, count, c, outline_colour);
}

// The polygons of atom i's entries come ready from the batch; only a band
// with a corner off the screen still needs its cut.
void draw_bonds(Session& session, int i, const BondBatch& batch) {
  const int32_t begin = batch_entries_begin(batch, i);
  const int32_t end = batch_entries_end(batch, i);
  for (int32_t e = begin; e < end; ++e) {
    if (!batch.drawn[e]) continue;
    const int32_t colour = session.bonds.bond_colour(i, e - begin + 1);
    if (batch.on_screen[e]) {
      fill_band(session, batch.vertex_x[e], batch.vertex_row[e], 4, colour);
      continue;
    }
    BondPolygon polygon;
    polygon.band = batch_band(batch, e);
    clip_bond_polygon(session.screen, polygon);
    if (polygon.count != 0)
      fill_band(session, polygon.vertex_x, polygon.vertex_row, polygon.count, colour);
  }
}

void draw_atom(Session& session, int i, int32_t label_colour, const BondBatch& batch) {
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
  draw_bonds(session, i, batch);
}

}  // namespace

void draw_frame(Session& session) {
  const Settings& s = session.settings;
  const FrameColours colours = frame_colours(s);
  fill_screen(session.framebuffer, session.screen, colours.background);
  // Atoms go in blocks: the bond polygons of a block are made in one pass
  // before its atoms are drawn in order.
  BondBatch batch;
  const int n = session.frame.atom_count < max_atoms ? session.frame.atom_count : max_atoms;
  for (int first = 1; first <= n; first = batch.last_atom + 1) {
    prepare_bond_batch(session, first, n, batch);
    for (int i = first; i <= batch.last_atom; ++i) draw_atom(session, i, colours.label, batch);
  }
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
