// The reach of a frame's bonds. A covalent entry needs RADCOV + RADCOV + FLEX
// > d and a typed one DISTBONDMAX > d, so the largest of these over the pairs
// a frame can form bounds every bond; a NaN among them bonds nothing and is
// passed over. With too many slots for a class each, the largest radius
// stands for all (rounding is monotonic, so no pair's sum exceeds it).
#include "model/bond_reach.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/pair_entries.h"

namespace atomreel {
namespace {

constexpr float infinite = std::numeric_limits<float>::infinity();

bool in_range(int32_t slot) { return slot >= 1 && slot <= element_slots; }

int type_count(const Settings& s) { return std::clamp<int>(s.NBONDTYPES, 0, bond_types); }

void widen(float& reach, float v) {
  if (v > reach) reach = v;
}

float pair_reach(const Settings& s, int32_t a, int32_t b) {
  float reach = 0;
  if (!(s.NREMOVECOV != 0 && covalent_excluded(s, a, b)))
    widen(reach, s.RADCOV(a) + s.RADCOV(b) + s.FLEX);
  for (int t = 1; t <= type_count(s); ++t) {
    const bool slots = (a == s.BONDDONOR(t) && b == s.BONDACCEPTOR(t)) ||
                       (a == s.BONDACCEPTOR(t) && b == s.BONDDONOR(t));
    if (slots) widen(reach, s.DISTBONDMAX(t));
  }
  return reach;
}

// One class for many slots: the largest radius twice, and the types whose
// two slots are both in the frame.
float whole_frame_reach(const Settings& s, const std::array<bool, element_slots + 1>& present,
                        const int32_t* slots, int count) {
  float largest = -infinite;
  for (int k = 0; k < count; ++k) widen(largest, s.RADCOV(slots[k]));
  float reach = 0;
  widen(reach, largest + largest + s.FLEX);
  for (int t = 1; t <= type_count(s); ++t) {
    const int32_t a = s.BONDDONOR(t), b = s.BONDACCEPTOR(t);
    if (in_range(a) && in_range(b) && present[std::size_t(a)] && present[std::size_t(b)])
      widen(reach, s.DISTBONDMAX(t));
  }
  return reach;
}

void set_single_class(BondReach& r, float reach) {
  r.classes = 1;
  r.one_slot_per_class = 0;
  r.longest = reach;
  r.squared[0] = squared_bound(reach);
}

void set_classes(const Settings& s, const int32_t* slots, int count, BondReach& r) {
  r.classes = std::max(count, 1);
  r.longest = 0;
  r.one_slot_per_class = count >= 1 ? 1 : 0;
  for (int a = 0; a < count; ++a) {
    r.class_of_slot[static_cast<std::size_t>(slots[a])] = static_cast<uint8_t>(a);
    r.slot_of_class[static_cast<std::size_t>(a)] = slots[a];
    for (int b = a; b < count; ++b) {
      const float reach = pair_reach(s, slots[a], slots[b]);
      widen(r.longest, reach);
      r.squared[std::size_t(a * BondReach::max_classes + b)] =
          r.squared[std::size_t(b * BondReach::max_classes + a)] = squared_bound(reach);
    }
  }
}

float depth_cut_of(const Settings& s, const int32_t* slots, int count) {
  float d = 0;
  for (int k = 0; k < count; ++k) d = std::max(d, 2.0f * s.RADCOV(slots[k]) + s.FLEX);
  for (int t = 1; t <= type_count(s); ++t) d = std::max(d, s.DISTBONDMAX(t));
  return d;
}

}  // namespace

float squared_bound(float reach) {
  const double exact = static_cast<double>(reach) * static_cast<double>(reach);
  const auto bound = static_cast<float>(exact);
  return static_cast<double>(bound) < exact ? std::nextafter(bound, infinite) : bound;
}

void find_bond_reach(const Settings& s, const Frame& f, int n, BondReach& r) {
  std::array<bool, element_slots + 1> present{};
  std::array<int32_t, element_slots> slots;
  int count = 0;
  for (int i = 1; i <= n; ++i) {
    const int32_t e = f.atom_element(i);
    if (!in_range(e)) {
      r.depth_cut = infinite;
      return set_single_class(r, infinite);
    }
    if (present[std::size_t(e)]) continue;
    present[std::size_t(e)] = true;
    slots[std::size_t(count++)] = e;
  }
  r.depth_cut = depth_cut_of(s, slots.data(), count);
  if (count <= BondReach::max_classes)
    set_classes(s, slots.data(), count, r);
  else
    set_single_class(r, whole_frame_reach(s, present, slots.data(), count));
}

}  // namespace atomreel
