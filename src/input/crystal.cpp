// Crystal coordinates: fractional positions through the cell to Cartesian
// ångström, and the construction points along the twelve cell edges that the
// cell-axis bond types join into lines. An impossible cell (angles that
// cannot close) would take the square root of a negative number; it is taken
// as 0 there, so such a cell is drawn flat instead of as NaN coordinates.
#include "input/crystal.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/errors.h"
#include "core/numbers.h"

namespace atomreel {
namespace {

struct Point {
  float x, y, z;
};

constexpr std::array<Point, 8> cell_corners = {{
    {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}};
static_assert(cell_corners.size() == 8);

// The two fixed fractional coordinates of each edge, per axis, in the order
// of the remaining two axes (axis a: y, z; axis b: x, z; axis c: x, y).
constexpr std::array<std::array<std::array<float, 2>, 4>, 3> cell_edges = {{
    {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}},  // a runs along x: (y, z)
    {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}},  // b runs along y: (x, z)
    {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}},  // c runs along z: (x, y)
}};
static_assert(cell_edges.size() == 3);

float radians(float degrees) { return degrees * pi_single / 180.0f; }

Point edge_point(int axis, const std::array<float, 2>& fixed, float running) {
  switch (axis) {
    case 1: return {running, fixed[0], fixed[1]};
    case 2: return {fixed[0], running, fixed[1]};
    default: return {fixed[0], fixed[1], running};
  }
}

void put_point(Frame& f, const Settings& s, int position, const Point& p, int slot) {
  f.atom_x(position) = p.x;
  f.atom_y(position) = p.y;
  f.atom_z(position) = p.z;
  f.atom_element(position) = slot;
  f.atom_label(position).assign(s.CHEMSYMB(slot).view());
}

// Bond type t (when it exists) joins neighbouring points of an edge of length
// `edge` cut into `divisions` pieces.
void set_axis_window(Settings& s, int t, float edge, int divisions) {
  if (t < 1 || t > bond_types) return;
  const float step = edge / static_cast<float>(divisions);
  s.DISTBONDMIN(t) = step - 0.001f;
  s.DISTBONDMAX(t) = step + 0.001f;
}

// The cell's edges and the sines and cosines of its angles, as the
// conversion of every point uses them.
struct CellAxes {
  float a, b, c;
  float cb, cg, sg, t, height;
};

CellAxes cell_axes(float a, float b, float c, float alpha, float beta, float gamma) {
  const float ca = fcos(radians(alpha));
  const float cb = fcos(radians(beta));
  const float cg = fcos(radians(gamma));
  const float sb = fsin(radians(beta));
  const float sg = fsin(radians(gamma));
  const float t = (ca - cb * cg) / sg;
  const float height = fsqrt(std::max(0.0f, sb * sb - t * t));
  return {a, b, c, cb, cg, sg, t, height};
}

void to_cartesian(const CellAxes& k, float& x, float& y, float& z) {
  const float u = x, v = y, w = z;
  x = k.a * u + k.b * k.cg * v + k.c * k.cb * w;
  y = k.b * k.sg * v + k.c * k.t * w;
  z = k.c * k.height * w;
}

}  // namespace

void fractional_to_cartesian(int n, SizedTable<float>& x, SizedTable<float>& y,
                             SizedTable<float>& z, float a, float b, float c, float alpha,
                             float beta, float gamma) {
  const CellAxes axes = cell_axes(a, b, c, alpha, beta, gamma);
  for (int i = 1; i <= n; ++i) to_cartesian(axes, x(i), y(i), z(i));
}

std::array<Vec3, 3> cell_edge_vectors(float a, float b, float c, float alpha, float beta,
                                      float gamma) {
  const CellAxes k = cell_axes(a, b, c, alpha, beta, gamma);
  return {{{k.a, 0, 0}, {k.b * k.cg, k.b * k.sg, 0}, {k.c * k.cb, k.c * k.t, k.c * k.height}}};
}

std::array<CellCorner, 8> cell_corner_points(const Table<float, 6>& cell, bool convert) {
  std::array<CellCorner, 8> corners;
  for (std::size_t j = 0; j < corners.size(); ++j)
    corners[j] = {cell_corners[j].x, cell_corners[j].y, cell_corners[j].z};
  if (!convert) return corners;
  const CellAxes axes = cell_axes(cell(1), cell(2), cell(3), cell(4), cell(5), cell(6));
  for (CellCorner& p : corners) to_cartesian(axes, p.x, p.y, p.z);
  return corners;
}

namespace {

// Fractional (u, v, w) of the vector cell to the file's frame.
Vec3 along_vectors(const Frame& f, float u, float v, float w) {
  const Vec3& a = f.frame_cell_vectors(1);
  const Vec3& b = f.frame_cell_vectors(2);
  const Vec3& c = f.frame_cell_vectors(3);
  const Vec3& o = f.frame_cell_origin;
  return {o.x + u * a.x + v * b.x + w * c.x, o.y + u * a.y + v * b.y + w * c.y,
          o.z + u * a.z + v * b.z + w * c.z};
}

}  // namespace

std::array<CellCorner, 8> cell_vector_corners(const Frame& frame) {
  std::array<CellCorner, 8> corners;
  for (std::size_t j = 0; j < corners.size(); ++j) {
    const Vec3 p = along_vectors(frame, cell_corners[j].x, cell_corners[j].y, cell_corners[j].z);
    corners[j] = {p.x, p.y, p.z};
  }
  return corners;
}

float cell_vector_length(const Frame& frame, int k) {
  const Vec3& v = frame.frame_cell_vectors(k);
  return fsqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

void add_cell_edges_along_vectors(Frame& frame, Settings& settings) {
  const int m = frame.atom_count;
  add_cell_edges(frame, settings, cell_vector_length(frame, 1), cell_vector_length(frame, 2),
                 cell_vector_length(frame, 3));
  for (int i = m + 1; i <= frame.atom_count; ++i) {
    const Vec3 p = along_vectors(frame, frame.atom_x(i), frame.atom_y(i), frame.atom_z(i));
    frame.atom_x(i) = p.x;
    frame.atom_y(i) = p.y;
    frame.atom_z(i) = p.z;
  }
}

int cell_point_count(const Settings& s) {
  const int divisions = std::clamp(s.NAXESDIV, 1, largest_atom_capacity);  // more never fit
  return 24 + 12 * (divisions - 1);
}

void add_cell_edges(Frame& frame, Settings& settings, float a, float b, float c) {
  const int m = frame.atom_count;
  const int divisions = std::max(1, settings.NAXESDIV);
  if (static_cast<int64_t>(m) + cell_point_count(settings) > atom_capacity(frame)) {
    throw InputError("cell display", 0,
                     "the cell points do not fit in a frame of " + std::to_string(m) + " atoms");
  }
  for (int k = 1; k <= 3; ++k) {
    const float shift = 0.000001f * static_cast<float>(k - 1);
    for (int j = 1; j <= 8; ++j) {
      const Point& p = cell_corners[static_cast<std::size_t>(j - 1)];
      put_point(frame, settings, m + 8 * (k - 1) + j, {p.x + shift, p.y + shift, p.z + shift},
                500 + k);
    }
  }
  const int between = divisions - 1;
  for (int k = 1; k <= 3; ++k) {
    for (int e = 1; e <= 4; ++e) {
      const auto& fixed = cell_edges[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(e - 1)];
      for (int i = 1; i <= between; ++i) {
        const float running = static_cast<float>(i) / static_cast<float>(divisions);
        put_point(frame, settings, m + 24 + 4 * between * (k - 1) + between * (e - 1) + i,
                  edge_point(k, fixed, running), 500 + k);
      }
    }
  }
  frame.atom_count = m + 24 + 12 * between;
  // After the pruning the cell-axis types are the last three.
  const int nb = settings.NBONDTYPES;
  set_axis_window(settings, nb - 2, a, divisions);
  set_axis_window(settings, nb - 1, b, divisions);
  set_axis_window(settings, nb, c, divisions);
}

void preread_cell_step(Frame& frame, Settings& settings) {
  for (int slot = 501; slot <= 503; ++slot) {
    bool present = false;
    for (int k = 1; k <= frame.present_element_count; ++k) {
      if (frame.present_elements(k) == slot) present = true;
    }
    if (!present && frame.present_element_count < element_slots) {
      frame.present_elements(++frame.present_element_count) = slot;
    }
  }
  const float divisions = static_cast<float>(std::max(1, settings.NAXESDIV));
  for (int k = 1; k <= 3; ++k) {
    settings.DISTBONDMAX(12 + k) =
        (settings.FLEX + frame.largest_cell_edges(k) + 0.00001f) / divisions;
  }
}

}  // namespace atomreel
