// Pairs found by the bond search, held until they can go into the lists in
// list order: sorted by partner and then, stably, by owner, every pair of a
// batch appends to its owner's list, where a pair taken in search order would
// have to be slotted in. Only a search with more pairs than a batch holds
// slots the later batches' entries in among the earlier ones.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/capacity.h"
#include "input/frame.h"
#include "model/bond_grid.h"
#include "model/bond_list.h"
#include "model/bond_reach.h"
#include "model/covalent_neighbours.h"
#include "model/near_members.h"
#include "settings/settings.h"

namespace atomreel {

// The pair whose entries go into the owner's list, at distance d; both by
// their BondGrid::member_key.
struct FoundPair {
  int32_t owner, partner;
  float d;
};
static_assert(int64_t{largest_atom_capacity} * BondGrid::key_classes + BondGrid::key_classes - 1 <=
              INT32_MAX);

// A bond type as one pair of classes sees it.
struct PlannedType {
  float min, max;  // an entry needs min < d < max
  int32_t colour;
  float width;
};

// What the entries of a pair of classes depend on besides the distance, when
// each class stands for one slot. Every plan of a search tests the same
// number of types, the longest list of all; the types a pair lacks are
// padded with ones that never hold (NaN limits). Frames with more classes,
// or pairs with more types, than plans are kept for take the general path.
struct EntryPlan {
  static constexpr int max_types = 7;
  float covalent;  // the covalent entry needs covalent > d; -inf if excluded
  // Bit k: type[k] has hydrogen at one end, and makes no entry for atoms
  // joined covalently.
  uint32_t hydrogen = 0;
  std::array<PlannedType, max_types> type;
};

struct PairBatch {
  static constexpr int planned_classes = 8;

  // Room for four entries per atom of a full frame with KEEPBONDS 1, which
  // is rarely exceeded, so that the pairs of most frames are one batch: two
  // for each pair the near scratch lists.
  explicit PairBatch(int32_t atoms = default_atom_capacity)
      : capacity(2 * NearScratch::capacity_for(atoms)),
        pair(static_cast<std::size_t>(capacity) + 2),
        sorted(static_cast<std::size_t>(capacity)),
        partner_start(static_cast<std::size_t>(atoms) + 2),
        owner_start(partner_start.size()) {}

  int32_t capacity;
  int32_t count = 0;
  int32_t planned = 0;  // 1: plan[owner class * planned_classes + partner class]
  int32_t planned_types = 0;
  int32_t fresh = 1;  // 1 until the first batch is put: every list is empty
  std::array<float, planned_classes> split_over_d;  // RADVDW RADSCALE of the owner's class
  std::array<EntryPlan, planned_classes * planned_classes> plan;
  // Room past capacity for the two pairs one found pair may be written as
  // before the count says whether they are kept.
  std::vector<FoundPair> pair;
  std::vector<FoundPair> sorted;
  std::vector<int32_t> partner_start, owner_start;  // by atom number
};

// Once per search, before the first pair, with every list empty.
void prepare_batch(const Settings& s, const BondReach& r, PairBatch& p);

// Puts the entries of every pair of the batch into the lists and empties it;
// g is the grid the pairs were found with, c the covalent neighbours of this
// search, last true when no pair is left to find.
void put_batch(const Settings& s, const Frame& f, const BondGrid& g, CovalentNeighbours& c,
               bool last, PairBatch& p, BondList& b);

}  // namespace atomreel
