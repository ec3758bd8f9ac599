// One frame by the painter's method: background, then every atom in array
// order as disc, outline, highlight and label, followed by the bonds listed
// with it, then the frame title. Atoms whose projected values are not finite
// numbers, and bond entries whose partner is no atom of the frame, are passed
// over. The pause after a frame is the driver's, which can cut it short for a
// key.
#include "render/frame_drawing.h"

#include <algorithm>
#include <cstdint>

#include "render/atom_batch.h"
#include "render/bond_batch.h"
#include "render/bond_polygon.h"
#include "render/display_setup.h"
#include "render/screen_text.h"

namespace atomreel {
namespace {

// A block of atoms is what the bond batch takes; the atom batch holds it.
static_assert(AtomBatch::max_atoms >= BondBatch::max_atoms);

constexpr int32_t mono_foreground = 15;
constexpr int32_t outline_colour = 0;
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

// The numbers of atom i come ready from the batch (m is its place there).
void draw_disc(const Scene& scene, Framebuffer& fb, int i, const AtomBatch& atoms, int m) {
  const Settings& s = scene.settings;
  const int32_t colour = scene.projected.atom_colour(i);
  fb.set_colour(s.IMONOCHROME == 1 ? white_unless_0(colour) : colour);
  fb.fill_outlined_ellipse(atoms.disc_x[m], atoms.disc_row[m], atoms.disc_width[m],
                           atoms.disc_height[m], outline_colour);
  if (!(s.SIZELAMP > 0)) return;
  fb.set_colour(s.ILAMPCOLOR);
  fb.fill_ellipse(atoms.lamp_x[m], add_rows(atoms.disc_row[m], atoms.lamp_shift[m]),
                  atoms.lamp_width[m], atoms.lamp_height[m]);
}

void draw_label(const Scene& scene, Framebuffer& fb, int i, int32_t colour, const AtomBatch& atoms,
                int m) {
  draw_atom_label(fb, scene.frame.atom_label(i), atoms.disc_x[m],
                  atoms.label_dx[m], atoms.disc_row[m], atoms.label_drow[m], atoms.label_size[m],
                  colour);
}

void fill_band(const Settings& s, Framebuffer& fb, const int32_t* xs, const int32_t* rows,
               int32_t count, int32_t colour) {
  const int32_t c = s.IMONOCHROME == 1 ? white_unless_0(colour) : colour;
  fb.fill_polygon(xs, rows, count, c, outline_colour);
}

// The polygons of atom i's entries come ready from the batch; only a band
// with a corner off the screen still needs its cut.
void draw_bonds(const Scene& scene, Framebuffer& fb, int i, const BondBatch& batch) {
  const int32_t begin = batch_entries_begin(batch, i);
  const int32_t end = batch_entries_end(batch, i);
  for (int32_t e = begin; e < end; ++e) {
    if (!batch.drawn[e]) continue;
    const int32_t colour = scene.bonds.bond_colour(i, e - begin + 1);
    if (batch.on_screen[e]) {
      fill_band(scene.settings, fb, batch.vertex_x[e], batch.vertex_row[e], 4, colour);
      continue;
    }
    BondPolygon polygon;
    polygon.band = batch_band(batch, e);
    clip_bond_polygon(scene.screen, polygon);
    if (polygon.count != 0)
      fill_band(scene.settings, fb, polygon.vertex_x, polygon.vertex_row, polygon.count, colour);
  }
}

void draw_atom(const Scene& scene, Framebuffer& fb, int i, int32_t label_colour,
               const AtomBatch& atoms, const BondBatch& bonds) {
  const int m = i - atoms.first_atom;
  if (!atoms.shown[m]) return;
  draw_disc(scene, fb, i, atoms, m);
  if (scene.settings.IDISPLAYSYMBOL == 1 && scene.frame.atom_element(i) <= last_labelled_slot)
    draw_label(scene, fb, i, label_colour, atoms, m);
  draw_bonds(scene, fb, i, bonds);
}

}  // namespace

void draw_frame(const Scene& scene, DrawingScratch& w, Framebuffer& fb) {
  const Settings& s = scene.settings;
  const FrameColours colours = frame_colours(s);
  fill_screen(fb, scene.screen, colours.background);
  // Atoms go in blocks: the pixel numbers of a block's discs and labels and
  // its bond polygons are made in one pass each, then its atoms are drawn in
  // order.
  AtomBatch& atoms = w.atoms;
  BondBatch& bonds = w.bonds;
  const int n = std::min({scene.frame.atom_count, atom_capacity(scene.frame),
                          bond_list_atoms(scene.bonds), scene.projected.atom_colour.size()});
  for (int first = 1; first <= n; first = bonds.last_atom + 1) {
    prepare_bond_batch(scene, first, n, bonds);
    prepare_atom_batch(scene, first, bonds.last_atom, atoms);
    for (int i = first; i <= bonds.last_atom; ++i)
      draw_atom(scene, fb, i, colours.label, atoms, bonds);
  }
  if (s.IFRAMETEXT == 1)
    draw_screen_text(fb, scene.screen, scene.frame.frame_title, s.XFRAMETEXT,
                     s.YFRAMETEXT, s.IFRAMETEXTSIZE, colours.title);
}

}  // namespace atomreel
