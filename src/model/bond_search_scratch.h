// The working storage of one bond search: the cell grid, the pairs on their
// way into the lists, the covalent neighbours and the atom-number index of
// the kept bonds. About 210 bytes per atom of the capacity, far too much for
// the stack; the Session holds one, sized at start, and every search fills
// it anew, so nothing is allocated per frame.
#pragma once

#include <cstdint>
#include <vector>

#include "core/capacity.h"
#include "model/bond_grid.h"
#include "model/covalent_neighbours.h"
#include "model/near_members.h"
#include "model/pair_batch.h"

namespace atomreel {

struct BondSearchScratch {
  explicit BondSearchScratch(const Capacities& c = {})
      : grid(c.atoms),
        near(c.atoms),
        batch(c.atoms),
        covalent(c.atoms),
        index_of(static_cast<std::size_t>(c.atoms) + 1) {}

  BondGrid grid;
  NearScratch near;
  PairBatch batch;
  CovalentNeighbours covalent;
  std::vector<int32_t> index_of;  // atom number -> first place in the frame
};

// The atoms a search with this storage can take.
inline int32_t search_atoms(const BondSearchScratch& w) {
  return static_cast<int32_t>(w.grid.member.size());
}

}  // namespace atomreel
