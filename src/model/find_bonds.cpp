// Bond lists of the current frame: covalent bonds from the covalent radii and
// typed bonds from the bond-type table, at most 16 entries per atom in pair
// order; with KEEPBONDS = 1 the lists of the first frame are kept by atom
// number and carried to later frames. Choices of our own: two atoms at one
// place get no entry (a bond of length 0 has no direction and no split), and a
// kept partner missing from the frame drops its entry, so the list stays dense.
// Pairs are found through a cell grid, not by trying all n^2 of them; the
// lists are exactly those of the plain pair loop, entry for entry.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/numbers.h"
#include "model/bond_grid.h"
#include "model/bonds.h"
#include "model/pair_entries.h"

namespace atomreel {
namespace {

// A member of the grid that may bond with the atom at hand: its atom and the
// squared sum of the coordinate differences, then the distance.
struct Candidate {
  int32_t atom;
  float d;
};

bool is_atom_number(int32_t n) { return n >= 1 && n <= max_atoms; }

void append(BondList& b, int i, const BondEntry& e) {
  const int k = ++b.bond_count(i);
  b.bond_partner(i, k) = e.partner;
  b.bond_split(i, k) = e.split;
  b.bond_colour(i, k) = e.colour;
  b.bond_width(i, k) = e.width;
}

float distance(const Frame& f, int i, int j) {
  const float dx = f.atom_x(i) - f.atom_x(j);
  const float dy = f.atom_y(i) - f.atom_y(j);
  const float dz = f.atom_z(i) - f.atom_z(j);
  return fsqrt(dx * dx + dy * dy + dz * dz);
}

struct PairSearch {
  const Settings& s;
  const Frame& f;
  const BondReach& reach;
  const BondGrid& grid;
  int keep;   // KEEPBONDS: 0 stores a pair at its lower atom, 1 at both
  float cut;  // the one-sided depth cut, bond_search_distance
};

// Members start to end - 1 within the reach of their slots' pair from the
// point, whose class row of squared reaches is given. Without branches, as
// each test is a coin toss: every member is written and only the kept ones
// advance m.
int collect_run(const PairSearch& p, float x, float y, float z, const float* squared, int start,
                int end, Candidate* out, int m) {
  const BondGrid& g = p.grid;
  for (int k = start; k < end; ++k) {
    const GridMember& a = g.member[static_cast<std::size_t>(k)];
    const float dx = x - a.x;
    const float dy = y - a.y;
    const float dz = z - a.z;
    const float sum = dx * dx + dy * dy + dz * dz;
    out[m] = {a.atom, sum};
    m += sum < squared[a.slot_class] ? 1 : 0;
  }
  return m;
}

// Candidates of member k among the members after it in its own cell and the
// 13 cells ahead of it (x + 1; the row y + 1; the layer z + 1), so that every
// pair of neighbouring atoms is met exactly once. Own cell and x + 1 are one
// run of members, and so is each row of three cells.
int collect_ahead(const PairSearch& p, int k, Candidate* out) {
  const BondGrid& g = p.grid;
  const GridMember& a = g.member[static_cast<std::size_t>(k)];
  const CellPlace c = g.atom_cell[static_cast<std::size_t>(a.atom - 1)];
  const float x = a.x, y = a.y, z = a.z;
  const float* squared = &p.reach.squared[std::size_t(a.slot_class * BondReach::max_classes)];
  const int32_t x0 = std::max(c.x - 1, 0), x1 = std::min(c.x + 1, g.cells_x - 1);
  const auto row = [&g, x0, x1](int32_t y, int32_t z) {
    return std::pair{g.cell_start[static_cast<std::size_t>(g.cell_index(x0, y, z))],
                     g.cell_start[static_cast<std::size_t>(g.cell_index(x1, y, z) + 1)]};
  };
  int m = collect_run(p, x, y, z, squared, k + 1, row(c.y, c.z).second, out, 0);
  if (c.y + 1 < g.cells_y) {
    const auto [start, end] = row(c.y + 1, c.z);
    m = collect_run(p, x, y, z, squared, start, end, out, m);
  }
  if (c.z + 1 < g.cells_z) {
    for (int32_t ny = std::max(c.y - 1, 0); ny <= std::min(c.y + 1, g.cells_y - 1); ++ny) {
      const auto [start, end] = row(ny, c.z + 1);
      m = collect_run(p, x, y, z, squared, start, end, out, m);
    }
  }
  return m;
}

// The pair (i, j) at distance d as the pair loop sees it: skipped by the
// one-sided depth cut, or its entries put at atom i.
void add_pair(const PairSearch& p, int i, int j, float d, BondList& b) {
  if (p.f.atom_z(j) - p.f.atom_z(i) > p.cut) return;
  std::array<BondEntry, max_bonds_per_atom> entries;
  const int count = pair_entries(p.s, p.f, i, j, d, entries.data());
  insert_entries(b, i, j, entries.data(), count);
}

// Every pair of neighbouring atoms once; the distance is computed as the pair
// loop computes it, and is the same for (i, j) and (j, i) to the bit, since
// x(i) - x(j) is exactly -(x(j) - x(i)).
void search_pairs(const Settings& s, const Frame& f, int keep, BondList& b) {
  const int n = std::min<int>(f.atom_count, max_atoms);
  BondReach reach;
  find_bond_reach(s, f, n, reach);
  if (!(reach.longest > 0) || n < 2) return;
  BondGrid grid;
  build_bond_grid(f, n, reach, grid);
  const PairSearch p{s, f, reach, grid, keep, b.bond_search_distance};
  std::array<Candidate, max_atoms> found;
  const int members =
      grid.cell_start[static_cast<std::size_t>(grid.cells_x * grid.cells_y * grid.cells_z)];
  for (int k = 0; k < members; ++k) {
    const int32_t a = grid.member[static_cast<std::size_t>(k)].atom;
    const int m = collect_ahead(p, k, found.data());
    for (int c = 0; c < m; ++c) {
      const int32_t other = found[static_cast<std::size_t>(c)].atom;
      const float d = fsqrt(found[static_cast<std::size_t>(c)].d);
      if (!(d > 0 && d < reach.longest)) continue;
      if (keep == 0) {
        add_pair(p, std::min(a, other), std::max(a, other), d, b);
      } else {
        add_pair(p, a, other, d, b);
        add_pair(p, other, a, d, b);
      }
    }
  }
}

void store_kept(const Frame& f, BondList& b) {
  b.kept_count.fill(0);
  for (int i = 1; i <= f.atom_count; ++i) {
    const int32_t n = f.atom_number(i);
    if (!is_atom_number(n)) continue;
    b.kept_count(n) = b.bond_count(i);
    for (int k = 1; k <= b.bond_count(i); ++k) {
      b.kept_partner(n, k) = f.atom_number(b.bond_partner(i, k));
      b.kept_colour(n, k) = b.bond_colour(i, k);
      b.kept_width(n, k) = b.bond_width(i, k);
    }
  }
  b.kept_stored = 1;
}

void reuse_kept(const Settings& s, const Frame& f, BondList& b) {
  std::array<int32_t, max_atoms + 1> index_of{};  // atom number -> first place in the frame
  for (int j = f.atom_count; j >= 1; --j)
    if (is_atom_number(f.atom_number(j))) index_of[static_cast<std::size_t>(f.atom_number(j))] = j;
  for (int i = 1; i <= f.atom_count; ++i) {
    const int32_t n = f.atom_number(i);
    if (!is_atom_number(n)) continue;
    for (int k = 1; k <= b.kept_count(n); ++k) {
      const int32_t partner = b.kept_partner(n, k);
      const int j = is_atom_number(partner) ? index_of[static_cast<std::size_t>(partner)] : 0;
      if (j == 0) continue;
      const float d = distance(f, i, j);
      if (!(d > 0)) continue;
      append(b, i,
             {j, s.RADVDW(f.atom_element(i)) * s.RADSCALE / d, b.kept_colour(n, k),
              b.kept_width(n, k)});
    }
  }
}

}  // namespace

void find_bonds(const Settings& s, const Frame& f, int frame_index, BondList& b) {
  for (int i = 1; i <= f.atom_count; ++i) b.bond_count(i) = 0;
  const int keep = s.KEEPBONDS == 1 ? 1 : 0;
  if (keep == 1 && frame_index > 1 && b.kept_stored == 1) {
    reuse_kept(s, f, b);
    return;
  }
  search_pairs(s, f, keep, b);
  if (keep == 1) store_kept(f, b);
}

}  // namespace atomreel
