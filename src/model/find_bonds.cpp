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
#include <vector>

#include "core/numbers.h"
#include "model/bond_grid.h"
#include "model/bonds.h"
#include "model/covalent_neighbours.h"
#include "model/near_members.h"
#include "model/pair_batch.h"
#include "model/pair_entries.h"

namespace atomreel {
namespace {

bool is_atom_number(const BondList& b, int32_t n) { return n >= 1 && n <= bond_list_atoms(b); }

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
  const Frame& f;
  const BondReach& reach;
  const BondGrid& grid;
  int keep;   // KEEPBONDS: 0 stores a pair at its lower atom, 1 at both
  float cut;  // the one-sided depth cut, from the frame's own elements
};

// The pair (i, j) (by member keys, at depths zi and zj) at distance d stored
// for its entries at atom i at place count; returns the count, advanced if
// the pair is kept, which the depth cut may forbid.
int keep_pair(const PairSearch& p, bool kept, int32_t i, int32_t j, float zi, float zj, float d,
              PairBatch& b, int count) {
  b.pair[static_cast<std::size_t>(count)] = {i, j, d};
  return count + (kept & !(zj - zi > p.cut) ? 1 : 0);
}

// The listed pairs that are within the reach of their classes and at a bond
// distance, into the batch (which must have room for two per pair). The sum
// is the one the first test saw, bit for bit: the same operations in the
// same order. No branch, as each test is a coin toss.
void keep_near_pairs(const PairSearch& p, NearScratch& s, PairBatch& b) {
  const BondGrid& g = p.grid;
  const float longest = p.reach.longest;
  const int listed = s.count;
  int count = b.count;
  for (int q = 0; q < listed; ++q) {
    const auto k = static_cast<std::size_t>(s.member[static_cast<std::size_t>(q)]);
    const auto j = static_cast<std::size_t>(s.partner[static_cast<std::size_t>(q)]);
    const float zk = g.member_z[k], zj = g.member_z[j];
    const float dx = g.member_x[k] - g.member_x[j];
    const float dy = g.member_y[k] - g.member_y[j];
    const float dz = zk - zj;
    const float sum = dx * dx + dy * dy + dz * dz;
    const int32_t a = g.member_key[k], other = g.member_key[j];
    const float bound = p.reach.squared[static_cast<std::size_t>(
        key_class(a) * BondReach::max_classes + key_class(other))];
    const float d = fsqrt(sum);
    const bool kept = (sum < bound) & (d > 0) & (d < longest);
    if (p.keep == 0) {
      const bool lower = a < other;
      count = keep_pair(p, kept, lower ? a : other, lower ? other : a, lower ? zk : zj,
                        lower ? zj : zk, d, b, count);
    } else {
      count = keep_pair(p, kept, a, other, zk, zj, d, b, count);
      count = keep_pair(p, kept, other, a, zj, zk, d, b, count);
    }
  }
  b.count = count;
  s.count = 0;
}

// Every pair of neighbouring atoms once; the distance is computed as the pair
// loop computes it, and is the same for (i, j) and (j, i) to the bit, since
// x(i) - x(j) is exactly -(x(j) - x(i)).
void search_pairs(const Settings& s, const Frame& f, int keep, BondSearchScratch& w, BondList& b) {
  const int n = std::min({f.atom_count, search_atoms(w), bond_list_atoms(b)});
  BondReach reach;
  find_bond_reach(s, f, n, reach);
  if (!(reach.longest > 0) || n < 2) return;
  BondGrid& grid = w.grid;
  build_bond_grid(f, n, reach, grid);
  NearScratch& near = w.near;
  prepare_near_scratch(reach, near);
  PairBatch& batch = w.batch;
  prepare_batch(s, reach, batch);
  CovalentNeighbours& covalent = w.covalent;
  start_covalent_neighbours(s, f, n, covalent);
  const PairSearch p{f, reach, grid, keep, reach.depth_cut};
  const auto make_room = [&](int more) {
    if (near.count + more <= near.capacity) return;
    if (batch.count + 2 * near.count > batch.capacity)
      put_batch(s, f, grid, covalent, false, batch, b);
    keep_near_pairs(p, near, batch);
  };
  for (int cell = 0; cell < grid.filled_count; ++cell) {
    const CellRuns runs = runs_ahead(grid, cell);
    for (int32_t k = runs.own_start; k < runs.own_end; ++k) {
      make_room(runs.most_near);
      near_members(grid, runs, k, near);
    }
  }
  make_room(near.capacity);
  put_batch(s, f, grid, covalent, true, batch, b);
}

void store_kept(const Frame& f, BondList& b) {
  b.kept_count.fill(0);
  for (int i = 1; i <= f.atom_count; ++i) {
    const int32_t n = f.atom_number(i);
    if (!is_atom_number(b, n)) continue;
    b.kept_count(n) = b.bond_count(i);
    for (int k = 1; k <= b.bond_count(i); ++k) {
      b.kept_partner(n, k) = f.atom_number(b.bond_partner(i, k));
      b.kept_colour(n, k) = b.bond_colour(i, k);
      b.kept_width(n, k) = b.bond_width(i, k);
    }
  }
  b.kept_stored = 1;
}

void reuse_kept(const Settings& s, const Frame& f, std::vector<int32_t>& index_of, BondList& b) {
  // index_of: atom number -> first place in the frame; only the numbers of
  // this frame are set, and cleared again at the end.
  for (int j = f.atom_count; j >= 1; --j)
    if (is_atom_number(b, f.atom_number(j)))
      index_of[static_cast<std::size_t>(f.atom_number(j))] = j;
  for (int i = 1; i <= f.atom_count; ++i) {
    const int32_t n = f.atom_number(i);
    if (!is_atom_number(b, n)) continue;
    for (int k = 1; k <= b.kept_count(n); ++k) {
      const int32_t partner = b.kept_partner(n, k);
      const int j = is_atom_number(b, partner) ? index_of[static_cast<std::size_t>(partner)] : 0;
      if (j == 0) continue;
      const float d = distance(f, i, j);
      if (!(d > 0)) continue;
      append(b, i,
             {j, s.RADVDW(f.atom_element(i)) * s.RADSCALE / d, b.kept_colour(n, k),
              b.kept_width(n, k)});
    }
  }
  for (int j = 1; j <= f.atom_count; ++j)
    if (is_atom_number(b, f.atom_number(j)))
      index_of[static_cast<std::size_t>(f.atom_number(j))] = 0;
}

}  // namespace

bool stores_kept_bonds(const Settings& s, int frame_index, const BondList& b) {
  return s.KEEPBONDS == 1 && !(frame_index > 1 && b.kept_stored == 1);
}

void find_bonds(const Settings& s, const Frame& f, int frame_index, BondSearchScratch& w,
                BondList& b) {
  for (int i = 1; i <= f.atom_count; ++i) b.bond_count(i) = 0;
  const int keep = s.KEEPBONDS == 1 ? 1 : 0;
  if (keep == 1 && !stores_kept_bonds(s, frame_index, b)) {
    reuse_kept(s, f, w.index_of, b);
    return;
  }
  search_pairs(s, f, keep, w, b);
  if (keep == 1) store_kept(f, b);
}

}  // namespace atomreel
