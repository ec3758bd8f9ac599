// The reach of a frame's bonds and the cell grid of its atoms. The cells are a
// little wider than the reach (a factor 1.001 and at least 1e-12), which
// covers every rounding of the single-precision distance: an entry needs a
// computed distance below the reach, which no pair two cells apart can have.
#include "model/bond_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace atomreel {
namespace {

constexpr float infinite = std::numeric_limits<float>::infinity();
constexpr double cell_margin = 1.001;
constexpr double smallest_cell = 1e-12;

struct Box {
  double lo[3] = {0, 0, 0};
  double hi[3] = {0, 0, 0};
};

bool finite_place(const Frame& f, int i) {
  return std::isfinite(f.atom_x(i)) && std::isfinite(f.atom_y(i)) && std::isfinite(f.atom_z(i));
}

Box box_of(const Frame& f, int n) {
  Box b;
  bool first = true;
  for (int i = 1; i <= n; ++i) {
    if (!finite_place(f, i)) continue;
    const double p[3] = {f.atom_x(i), f.atom_y(i), f.atom_z(i)};
    for (int a = 0; a < 3; ++a) {
      b.lo[a] = first ? p[a] : std::min(b.lo[a], p[a]);
      b.hi[a] = first ? p[a] : std::max(b.hi[a], p[a]);
    }
    first = false;
  }
  return b;
}

double cells_along(double extent, double width) { return std::floor(extent / width) + 1; }

// Cell width and counts for the box: at least the reach with its margin,
// wider when the box would need more cells than the grid has.
double choose_cells(const Box& b, float reach, BondGrid& g) {
  double width = std::max(static_cast<double>(reach) * cell_margin, smallest_cell);
  double along[3];
  for (int round = 0;; ++round) {
    for (int a = 0; a < 3; ++a) along[a] = cells_along(b.hi[a] - b.lo[a], width);
    const double cells = along[0] * along[1] * along[2];
    if (cells <= BondGrid::max_cells) break;
    if (round == 200) {  // never met in practice; one cell is always right
      along[0] = along[1] = along[2] = 1;
      break;
    }
    width *= std::max(1.01, std::cbrt(cells / BondGrid::max_cells));
  }
  g.cells_x = static_cast<int32_t>(along[0]);
  g.cells_y = static_cast<int32_t>(along[1]);
  g.cells_z = static_cast<int32_t>(along[2]);
  return width;
}

int32_t cell_along(float v, double lo, double inverse_width, int32_t cells) {
  const double u = (static_cast<double>(v) - lo) * inverse_width;
  return std::clamp(static_cast<int32_t>(u), int32_t{0}, cells - 1);
}

void place_atoms(const Frame& f, int n, const Box& b, double width, BondGrid& g) {
  const double inverse = 1.0 / width;
  for (int i = 1; i <= n; ++i) {
    CellPlace& c = g.atom_cell[static_cast<std::size_t>(i - 1)];
    if (!finite_place(f, i)) {
      c = no_cell;
      continue;
    }
    c.x = cell_along(f.atom_x(i), b.lo[0], inverse, g.cells_x);
    c.y = cell_along(f.atom_y(i), b.lo[1], inverse, g.cells_y);
    c.z = cell_along(f.atom_z(i), b.lo[2], inverse, g.cells_z);
  }
}

void place_all_in_one_cell(int n, BondGrid& g) {
  g.cells_x = g.cells_y = g.cells_z = 1;
  for (int i = 1; i <= n; ++i) g.atom_cell[static_cast<std::size_t>(i - 1)] = CellPlace{0, 0, 0};
}

// Counting sort by cell; filling from the last atom down with the cursors at
// the cell ends leaves every cell in ascending atom order.
void sort_members(const Frame& f, int n, BondGrid& g) {
  const int cells = g.cells_x * g.cells_y * g.cells_z;
  std::fill_n(g.cell_start.begin(), cells + 1, 0);
  for (int i = 1; i <= n; ++i) {
    const CellPlace& c = g.atom_cell[static_cast<std::size_t>(i - 1)];
    if (c.x >= 0) ++g.cell_start[static_cast<std::size_t>(g.cell_index(c.x, c.y, c.z))];
  }
  for (int c = 1; c < cells; ++c)
    g.cell_start[static_cast<std::size_t>(c)] += g.cell_start[static_cast<std::size_t>(c - 1)];
  g.cell_start[static_cast<std::size_t>(cells)] = g.cell_start[static_cast<std::size_t>(cells - 1)];
  for (int i = n; i >= 1; --i) {
    const CellPlace& c = g.atom_cell[static_cast<std::size_t>(i - 1)];
    if (c.x < 0) continue;
    const auto k = static_cast<std::size_t>(
        --g.cell_start[static_cast<std::size_t>(g.cell_index(c.x, c.y, c.z))]);
    g.member_atom[k] = i;
    g.member_x[k] = f.atom_x(i);
    g.member_y[k] = f.atom_y(i);
    g.member_z[k] = f.atom_z(i);
  }
}

}  // namespace

float frame_bond_reach(const Settings& s, const Frame& f, int n) {
  std::array<bool, element_slots + 1> present{};
  float largest_radius = -infinite;
  for (int i = 1; i <= n; ++i) {
    const int32_t e = f.atom_element(i);
    if (e < 1 || e > element_slots) return infinite;
    present[static_cast<std::size_t>(e)] = true;
    if (s.RADCOV(e) > largest_radius) largest_radius = s.RADCOV(e);
  }
  // Rounding is monotonic, so no pair's RADCOV + RADCOV + FLEX exceeds this;
  // a NaN here means no pair can be covalent at all.
  float reach = 0;
  const float covalent = largest_radius + largest_radius + s.FLEX;
  if (covalent > reach) reach = covalent;
  const int types = std::clamp<int>(s.NBONDTYPES, 0, bond_types);
  for (int t = 1; t <= types; ++t) {
    const int32_t a = s.BONDDONOR(t), b = s.BONDACCEPTOR(t);
    const bool in_frame = a >= 1 && a <= element_slots && b >= 1 && b <= element_slots &&
                          present[static_cast<std::size_t>(a)] &&
                          present[static_cast<std::size_t>(b)];
    if (in_frame && s.DISTBONDMAX(t) > reach) reach = s.DISTBONDMAX(t);
  }
  return reach;
}

void build_bond_grid(const Frame& f, int n, float reach, BondGrid& g) {
  if (std::isfinite(reach)) {
    const Box b = box_of(f, n);
    const double width = choose_cells(b, reach, g);
    place_atoms(f, n, b, width, g);
  } else {
    place_all_in_one_cell(n, g);
  }
  sort_members(f, n, g);
}

}  // namespace atomreel
