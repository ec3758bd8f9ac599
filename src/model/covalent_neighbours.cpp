// The covalent neighbourhood of a pair, from the bond grid: an atom bonded to
// another lies within covalent reach of it, so in its cell or one of the 26
// around it. Distances are those of the pair search, bit for bit, so every
// answer is the plain loop's over all atoms; a squared distance at or beyond
// the frame's covalent reach (rounded up) needs no square root to be ruled
// out.
#include "model/covalent_neighbours.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/numbers.h"
#include "model/bond_reach.h"
#include "model/pair_entries.h"

namespace atomreel {
namespace {

float squared_distance(const Frame& f, int32_t i, int32_t j) {
  const float dx = f.atom_x(i) - f.atom_x(j);
  const float dy = f.atom_y(i) - f.atom_y(j);
  const float dz = f.atom_z(i) - f.atom_z(j);
  return dx * dx + dy * dy + dz * dz;
}

// The covalent rule for atoms i and j whose squared distance is q.
bool covalent_at(const Settings& s, const Frame& f, float squared_reach, int32_t i, int32_t j,
                 float q) {
  return q < squared_reach && covalent_pair(s, f, i, j, fsqrt(q));
}

bool covalent(const Settings& s, const Frame& f, float squared_reach, int32_t i, int32_t j) {
  return covalent_at(s, f, squared_reach, i, j, squared_distance(f, i, j));
}


// Calls visit(k, q) for every atom k of the cells around atom a, q the
// squared distance of a and k, until it returns true; true then. The grid
// holds the coordinates of a row of cells side by side; x(k) - x(a) squares
// to the bits of x(a) - x(k).
template <class Visit>
bool any_near(const Frame& f, const BondGrid& g, int32_t a, Visit&& visit) {
  const CellPlace c = g.atom_cell[static_cast<std::size_t>(a - 1)];
  if (c.x < 0) return false;  // no finite place: bonded to nothing
  const float ax = f.atom_x(a), ay = f.atom_y(a), az = f.atom_z(a);
  const int32_t x0 = std::max(c.x - 1, 0), x1 = std::min(c.x + 1, g.cells_x - 1);
  const auto start_of = [&g](int32_t cell) { return g.cell_start[static_cast<std::size_t>(cell)]; };
  for (int32_t z = std::max(c.z - 1, 0); z <= std::min(c.z + 1, g.cells_z - 1); ++z) {
    for (int32_t y = std::max(c.y - 1, 0); y <= std::min(c.y + 1, g.cells_y - 1); ++y) {
      const auto end = static_cast<std::size_t>(start_of(g.cell_index(x1, y, z) + 1));
      for (auto m = static_cast<std::size_t>(start_of(g.cell_index(x0, y, z))); m < end; ++m) {
        const float dx = g.member_x[m] - ax, dy = g.member_y[m] - ay, dz = g.member_z[m] - az;
        if (visit(static_cast<int32_t>(g.member[m].atom), dx * dx + dy * dy + dz * dz)) return true;
      }
    }
  }
  return false;
}

// The neighbours of atom a into its entry, or too_many.
void look_up(const Settings& s, const Frame& f, const BondGrid& g, CovalentNeighbours& c,
             int32_t a) {
  auto& list = c.atom[static_cast<std::size_t>(a - 1)];
  int count = 0;
  any_near(f, g, a, [&](int32_t k, float q) {
    if (k == a || !covalent_at(s, f, c.squared_reach, a, k, q)) return false;
    if (count == CovalentNeighbours::capacity) {
      count = CovalentNeighbours::too_many;
      return true;
    }
    list[static_cast<std::size_t>(count++)] = k;
    return false;
  });
  c.count[static_cast<std::size_t>(a - 1)] = static_cast<int8_t>(count);
}

// A third atom bonded to both: among the neighbours of one of them (the
// hydrogen of a hydrogen bond, which has one or two), the one also bonded to
// the other.
bool common_neighbour(const Settings& s, const Frame& f, const BondGrid& g, CovalentNeighbours& c,
                      int32_t i, int32_t j) {
  const int32_t a = hydrogen_end(f, i, j), other = a == i ? j : i;
  auto& count = c.count[static_cast<std::size_t>(a - 1)];
  if (count == CovalentNeighbours::unknown) look_up(s, f, g, c, a);
  if (count == CovalentNeighbours::too_many) {
    return any_near(f, g, a, [&](int32_t k, float q) {
      return k != other && k != a && covalent_at(s, f, c.squared_reach, a, k, q) &&
             covalent(s, f, c.squared_reach, other, k);
    });
  }
  const auto& list = c.atom[static_cast<std::size_t>(a - 1)];
  for (int p = 0; p < count; ++p) {
    const int32_t k = list[static_cast<std::size_t>(p)];
    if (k != other && covalent(s, f, c.squared_reach, other, k)) return true;
  }
  return false;
}

}  // namespace

int32_t hydrogen_end(const Frame& f, int32_t i, int32_t j) {
  return f.atom_element(j) == 1 ? j : i;
}

void start_covalent_neighbours(const Settings& s, const Frame& f, int n, CovalentNeighbours& c) {
  std::fill_n(c.count.begin(), n, CovalentNeighbours::unknown);
  float largest = -std::numeric_limits<float>::infinity();
  for (int i = 1; i <= n; ++i) largest = std::max(largest, s.RADCOV(f.atom_element(i)));
  const float reach = largest + largest + s.FLEX;
  if (reach >= 0) {
    c.squared_reach = squared_bound(reach);
  } else if (reach < 0) {
    c.squared_reach = 0;  // nothing is bonded
  } else {
    c.squared_reach = std::numeric_limits<float>::infinity();  // no number: rules nothing out
  }
}

bool covalent_pair(const Settings& s, const Frame& f, int32_t i, int32_t j, float d) {
  const int32_t ei = f.atom_element(i), ej = f.atom_element(j);
  if (s.NREMOVECOV != 0 && covalent_excluded(s, ei, ej)) return false;
  return d > 0 && s.RADCOV(ei) + s.RADCOV(ej) + s.FLEX > d;
}

bool covalent_atoms(const Settings& s, const Frame& f, const CovalentNeighbours& c, int32_t i,
                    int32_t j) {
  return covalent(s, f, c.squared_reach, i, j);
}

bool joined_in_grid(const Settings& s, const Frame& f, const BondGrid& g, CovalentNeighbours& c,
                    int32_t i, int32_t j) {
  return covalent(s, f, c.squared_reach, i, j) || common_neighbour(s, f, g, c, i, j);
}

}  // namespace atomreel
