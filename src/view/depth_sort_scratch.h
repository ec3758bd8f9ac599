// The working storage of the depth sort: the atoms' ranks, the selection
// replayed on atom numbers, the atom arrays in their new order and the digit
// counts of the radix sort; about fifty bytes per atom of the capacity. The
// Session holds one, sized at start; every sort fills it anew.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/capacity.h"

namespace atomreel {

// An atom that counts, with its value as an unsigned rank: the farthest atom
// has the smallest rank, and equal values have equal ranks.
struct RankedAtom {
  uint32_t rank;
  int32_t atom;  // its place before the sort
};

struct DepthSortScratch {
  static constexpr int digit_bits = 11;  // 3 passes at most; a count table stays in L1
  static constexpr int max_passes = 3;
  static constexpr int atom_arrays = 6;

  explicit DepthSortScratch(const Capacities& c = {})
      : ranked(static_cast<std::size_t>(c.atoms)),
        spare(ranked.size()),
        place_of(static_cast<std::size_t>(c.atoms) + 1),
        atom_at(place_of.size()) {
    for (auto& m : moved) m.resize(static_cast<std::size_t>(c.atoms));
  }

  std::vector<RankedAtom> ranked, spare;
  std::vector<int32_t> place_of;                         // original place -> current place
  std::vector<int32_t> atom_at;                          // current place -> original place
  std::array<std::vector<uint32_t>, atom_arrays> moved;  // the atom arrays in final order
  std::array<std::array<int32_t, 1 << digit_bits>, max_passes> count;
};

// The atoms a sort with this storage can take.
inline int32_t sort_atoms(const DepthSortScratch& w) {
  return static_cast<int32_t>(w.ranked.size());
}

}  // namespace atomreel
