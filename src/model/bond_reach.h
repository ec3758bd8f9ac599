// How far apart two atoms of this frame may be and still get a bond entry:
// for the frame as a whole, which sets the width of the search cells, and for
// each pair of element slots, which lets the search drop at once the pairs
// that cannot bond, and the depth cut of the search. Taken from the elements
// of the frame itself, which a stream frame may hold although the pre-read
// never saw them.
#pragma once

#include <array>
#include <cstdint>

#include "core/capacity.h"
#include "input/frame.h"
#include "settings/settings.h"

namespace atomreel {

struct BondReach {
  // Up to this many distinct slots get a class each; a frame with more uses
  // one class for all, with the reach of the whole frame.
  static constexpr int max_classes = 16;
  // Every entry needs a distance below it; 0: no pair can bond; infinite: a
  // radius, FLEX or limit is infinite, or a slot is out of range, and only
  // the search of every pair is safe.
  float longest = 0;
  // The one-sided depth cut of the search: the largest of 2 RADCOV + FLEX
  // over the slots of the frame and of DISTBONDMAX over the bond types, as
  // the start-up's search distance is over the pre-read's slots.
  float depth_cut = 0;
  int32_t classes = 1;
  std::array<uint8_t, element_slots + 1> class_of_slot;  // for the slots in the frame
  // 1 when every class stands for one slot, slot_of_class[c]; 0 when one
  // class stands for many.
  int32_t one_slot_per_class = 0;
  std::array<int32_t, max_classes> slot_of_class;
  // Per pair of classes, the square of its reach rounded up: a pair whose
  // squared coordinate differences sum to this or more cannot bond.
  std::array<float, max_classes * max_classes> squared;

  int class_of(int32_t slot) const {
    return classes == 1 ? 0 : class_of_slot[static_cast<std::size_t>(slot)];
  }
};

// Over atoms 1 to n.
void find_bond_reach(const Settings& s, const Frame& f, int n, BondReach& r);

// reach squared, rounded up, so that a distance computed below reach always
// has a squared sum below the result.
float squared_bound(float reach);

}  // namespace atomreel
