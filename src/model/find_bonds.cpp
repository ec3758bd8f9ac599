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
#include "model/near_members.h"
#include "model/pair_entries.h"

namespace atomreel {
namespace {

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
  int keep;   // KEEPBONDS: 0 stores a pair at its lower atom, 1 at both
  float cut;  // the one-sided depth cut, bond_search_distance
};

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
  const PairSearch p{s, f, reach, keep, b.bond_search_distance};
  NearScratch scratch;
  prepare_near_scratch(reach, scratch);
  std::array<NearMember, max_atoms> found;
  for (int cell = 0; cell < grid.filled_count; ++cell) {
    const CellRuns runs = runs_ahead(grid, cell);
    for (int32_t k = runs.own_start; k < runs.own_end; ++k) {
      const int32_t a = grid.member[static_cast<std::size_t>(k)].atom;
      const int m = near_members(grid, reach, runs, k, scratch, found.data());
      for (int c = 0; c < m; ++c) {
        const int32_t other = found[static_cast<std::size_t>(c)].atom;
        const float d = fsqrt(found[static_cast<std::size_t>(c)].sum);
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
