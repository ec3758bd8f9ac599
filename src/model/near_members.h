// The members of the bond grid near one another, cell by cell: the runs of
// members a cell's atoms may pair with (its own cell and the 13 cells ahead of
// it, as five runs) are found once per cell, and each member is tested against
// them four members at a time; the pairs that pass are listed without a
// branch, so the search costs little per atom when most cells hold one atom
// or none.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/capacity.h"
#include "model/bond_grid.h"
#include "model/bond_reach.h"

namespace atomreel {

// The runs ahead of one cell: run 0 is the cell itself and cell x + 1 (each
// member starts after itself), then the row y + 1 and the three rows of the
// layer z + 1, each a run of members start to end - 1.
struct CellRuns {
  int32_t own_start = 0, own_end = 0;
  int32_t runs = 0;
  // Most members any member of the cell is tested against, as near_members
  // may list them.
  int32_t most_near = 0;
  std::array<int32_t, 5> start, end;
};

struct NearScratch {
  // Twice the atoms of a frame (and never fewer than 64): the most any one
  // member is tested against, all the members and a block per run, always
  // fits.
  static int32_t capacity_for(int32_t atoms) { return 2 * std::max(atoms, int32_t{32}); }

  explicit NearScratch(int32_t atoms = default_atom_capacity)
      : capacity(capacity_for(atoms)),
        member(static_cast<std::size_t>(capacity) + 4),
        partner(member.size()) {}

  // Pairs of members (k, j) that passed the first test, k in the cell and
  // j ahead of it: up to capacity, with room for a block written past it.
  int32_t capacity;
  int32_t count = 0;
  std::vector<int32_t> member, partner;
  // Per class, the largest squared reach of its row of BondReach::squared.
  std::array<float, BondReach::max_classes> widest;
};

// Once per search.
void prepare_near_scratch(const BondReach& r, NearScratch& s);

// The runs ahead of g.filled[cell].
CellRuns runs_ahead(const BondGrid& g, int cell);

// Appends the members after member k (in c's cell) within the widest reach
// of its class, in run order, to s (which must have room for c.most_near
// more). A pair's own reach is for the caller to test.
void near_members(const BondGrid& g, const CellRuns& c, int32_t k, NearScratch& s);

}  // namespace atomreel
