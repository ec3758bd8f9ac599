// The members of the bond grid near one another, cell by cell: the runs of
// members a cell's atoms may pair with (its own cell and the 13 cells ahead of
// it, as five runs) are found once per cell, and each member is tested against
// them four members at a time, so the search costs little per atom when most
// cells hold one atom or none.
#pragma once

#include <array>
#include <cstdint>

#include "core/capacity.h"
#include "model/bond_grid.h"
#include "model/bond_reach.h"

namespace atomreel {

// A member near the one at hand: its atom and the squared sum of the
// coordinate differences, summed as (dx dx + dy dy) + dz dz.
struct NearMember {
  int32_t atom;
  float sum;
};

// The runs ahead of one cell: run 0 is the cell itself and cell x + 1 (each
// member starts after itself), then the row y + 1 and the three rows of the
// layer z + 1, each a run of members start to end - 1.
struct CellRuns {
  int32_t own_start = 0, own_end = 0;
  int32_t runs = 0;
  std::array<int32_t, 5> start, end;
};

struct NearScratch {
  // By member: the sums of the member at hand; then the members that passed
  // the first test.
  std::array<float, max_atoms + BondGrid::member_padding> sum;
  std::array<int32_t, max_atoms + BondGrid::member_padding> passed;
  // Per class, the largest squared reach of its row of BondReach::squared.
  std::array<float, BondReach::max_classes> widest;
};

// Once per search.
void prepare_near_scratch(const BondReach& r, NearScratch& s);

// The runs ahead of g.filled[cell].
CellRuns runs_ahead(const BondGrid& g, int cell);

// The members after member k (in c's cell) within the reach of their
// classes' pair, in run order, stored at out; returns how many.
int near_members(const BondGrid& g, const BondReach& r, const CellRuns& c, int32_t k,
                 NearScratch& s, NearMember* out);

}  // namespace atomreel
