// The cell grid of a frame's atoms. The cells are a little wider than the
// reach (a factor 1.001, and at least 1e-12), which covers every rounding of
// the single-precision distance and of the cell positions: an entry needs a
// computed distance below the reach, which no pair two cells apart can have.
// A place outside the grid's box goes into the nearest edge cell: that keeps
// two atoms within reach in neighbouring cells, so a box that leaves out a
// few stray atoms is as right as one around all. The grid is the search's
// own storage, sized once; nothing is allocated.
#include "model/bond_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace atomreel {
namespace {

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
  constexpr float inf = std::numeric_limits<float>::infinity();
  float lo[3] = {inf, inf, inf}, hi[3] = {-inf, -inf, -inf};
  for (int i = 1; i <= n; ++i) {
    if (!finite_place(f, i)) continue;
    const float p[3] = {f.atom_x(i), f.atom_y(i), f.atom_z(i)};
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], p[a]);
      hi[a] = std::max(hi[a], p[a]);
    }
  }
  Box b;
  if (!(lo[0] <= hi[0])) return b;  // no atom with a finite place
  for (int a = 0; a < 3; ++a) b.lo[a] = lo[a], b.hi[a] = hi[a];
  return b;
}

double cells_along(double extent, double width) { return std::floor(extent / width) + 1; }

struct CellChoice {
  double width;
  double along[3];
};

double least_width(float reach) {
  return std::max(static_cast<double>(reach) * cell_margin, smallest_cell);
}

// Cell width and counts for the box: at least the reach with its margin,
// wider when the box would need more cells than the budget of n atoms.
CellChoice choose_cells(const Box& b, float reach, int n) {
  CellChoice c{least_width(reach), {1, 1, 1}};
  const auto budget = static_cast<double>(BondGrid::cell_budget(n));
  for (int round = 0;; ++round) {
    for (int a = 0; a < 3; ++a) c.along[a] = cells_along(b.hi[a] - b.lo[a], c.width);
    const double cells = c.along[0] * c.along[1] * c.along[2];
    if (cells <= budget) break;
    if (round == 200) {  // never met in practice; one cell is always right
      c.along[0] = c.along[1] = c.along[2] = 1;
      break;
    }
    c.width *= std::max(1.01, std::cbrt(cells / budget));
  }
  return c;
}

// A few atoms far from all the others (a stray coordinate, a molecule flown
// off) would stretch the cells until the rest share a handful of them, and
// the search would test every pair of those. Such frames get the box where
// all but a 1/trim_share of the atoms lie on either side of each axis, when
// its cells are narrower.
constexpr int trim_share = 256;

// Per axis the coordinates of the finite places, the k-th from either end.
Box trimmed_box(const Frame& f, int n, float* scratch) {
  Box b;
  for (int a = 0; a < 3; ++a) {
    const SizedTable<float>& along = a == 0 ? f.atom_x : a == 1 ? f.atom_y : f.atom_z;
    int m = 0;
    for (int i = 1; i <= n; ++i)
      if (finite_place(f, i)) scratch[m++] = along(i);
    if (m == 0) return Box{};
    const int k = m / trim_share;
    std::nth_element(scratch, scratch + k, scratch + m);
    b.lo[a] = scratch[k];
    std::nth_element(scratch + k, scratch + (m - 1 - k), scratch + m);
    b.hi[a] = scratch[m - 1 - k];
  }
  return b;
}

// The box of every finite place, or the trimmed one when the budget widened
// the cells of the first and the second has narrower ones; the grid's counts
// are set, the width returned. scratch holds n floats.
double choose_box(const Frame& f, int n, float reach, float* scratch, Box& b, BondGrid& g) {
  b = box_of(f, n);
  CellChoice c = choose_cells(b, reach, n);
  if (c.width > least_width(reach) && n >= trim_share) {
    const Box inner = trimmed_box(f, n, scratch);
    const CellChoice trimmed = choose_cells(inner, reach, n);
    if (trimmed.width < c.width) {
      b = inner;
      c = trimmed;
    }
  }
  g.cells_x = static_cast<int32_t>(c.along[0]);
  g.cells_y = static_cast<int32_t>(c.along[1]);
  g.cells_z = static_cast<int32_t>(c.along[2]);
  return c.width;
}

// Clamped before it becomes an integer: a place far outside a trimmed box
// would not fit one.
int32_t cell_along(float v, double lo, double inverse_width, int32_t cells) {
  const double u = (static_cast<double>(v) - lo) * inverse_width;
  return static_cast<int32_t>(std::clamp(u, 0.0, static_cast<double>(cells - 1)));
}

int32_t flat_index(const BondGrid& g, const CellPlace& c) { return g.cell_index(c.x, c.y, c.z); }

// Places every atom and counts the members of each cell in one pass.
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
    ++g.cell_start[static_cast<std::size_t>(flat_index(g, c))];
  }
}

void place_all_in_one_cell(int n, BondGrid& g) {
  g.cells_x = g.cells_y = g.cells_z = 1;
  for (int i = 1; i <= n; ++i) g.atom_cell[static_cast<std::size_t>(i - 1)] = CellPlace{0, 0, 0};
  g.cell_start[0] = n;
}

// Turns the counts into the end of each cell's members and lists the cells
// that have any (every cell is written at the list's end, and only a filled
// one advances it).
void end_cells(BondGrid& g) {
  int32_t total = 0, c = 0, filled = 0;
  for (int32_t z = 0; z < g.cells_z; ++z) {
    for (int32_t y = 0; y < g.cells_y; ++y) {
      for (int32_t x = 0; x < g.cells_x; ++x, ++c) {
        const int32_t count = g.cell_start[static_cast<std::size_t>(c)];
        g.filled[static_cast<std::size_t>(filled)] = {x, y, z};
        filled += count != 0 ? 1 : 0;
        total += count;
        g.cell_start[static_cast<std::size_t>(c)] = total;
      }
    }
  }
  g.cell_start[static_cast<std::size_t>(c)] = total;
  g.filled_count = filled;
}

void pad_members(BondGrid& g, int members) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  for (int k = members; k < members + BondGrid::member_padding; ++k) {
    const auto u = static_cast<std::size_t>(k);
    g.member_x[u] = g.member_y[u] = g.member_z[u] = nan;
    g.member_key[u] = 0;
  }
}

// Counting sort by cell; filling from the last atom down with the cursors at
// the cell ends leaves every cell in ascending atom order.
void sort_members(const Frame& f, int n, const BondReach& r, BondGrid& g) {
  end_cells(g);
  for (int i = n; i >= 1; --i) {
    const CellPlace& c = g.atom_cell[static_cast<std::size_t>(i - 1)];
    if (c.x < 0) continue;
    const auto k = static_cast<std::size_t>(--g.cell_start[static_cast<std::size_t>(flat_index(g, c))]);
    const int slot_class = r.class_of(f.atom_element(i));
    g.member[k] = {i, static_cast<uint8_t>(slot_class)};
    g.member_x[k] = f.atom_x(i);
    g.member_y[k] = f.atom_y(i);
    g.member_z[k] = f.atom_z(i);
    g.member_key[k] = i * BondGrid::key_classes + slot_class;
  }
  pad_members(g, g.cell_start[static_cast<std::size_t>(g.cells_x * g.cells_y * g.cells_z)]);
}

}  // namespace

void build_bond_grid(const Frame& f, int n, const BondReach& r, BondGrid& g) {
  if (std::isfinite(r.longest)) {
    Box b;
    // The member columns are filled only once the atoms are placed.
    const double width = choose_box(f, n, r.longest, g.member_x.data(), b, g);
    std::fill_n(g.cell_start.begin(), g.cells_x * g.cells_y * g.cells_z + 1, 0);
    place_atoms(f, n, b, width, g);
  } else {
    place_all_in_one_cell(n, g);
  }
  sort_members(f, n, r, g);
}

}  // namespace atomreel
