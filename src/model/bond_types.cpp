// Fits the bond-type table to the elements that occur: types naming an absent
// element are emptied, the empty ones are squeezed out, and the longest
// possible bond becomes the search distance of the pair search.
#include <algorithm>

#include "model/bonds.h"

namespace atomreel {
namespace {

int clamped_type_count(int n) { return std::clamp(n, 0, bond_types); }

bool is_present(const Frame& f, int32_t slot) {
  for (int k = 1; k <= f.present_element_count; ++k)
    if (f.present_elements(k) == slot) return true;
  return false;
}

void prune_absent_elements(Settings& s, const Frame& f, int n) {
  for (int t = 1; t <= n; ++t) {
    if (!is_present(f, s.BONDACCEPTOR(t))) s.BONDACCEPTOR(t) = 0;
    if (!is_present(f, s.BONDDONOR(t))) s.BONDDONOR(t) = 0;
  }
}

bool is_empty_type(const Settings& s, int t) { return s.BONDDONOR(t) == 0 || s.BONDACCEPTOR(t) == 0; }

void move_type_down(Settings& s, int from) {
  s.DISTBONDMAX(from - 1) = s.DISTBONDMAX(from);
  s.DISTBONDMIN(from - 1) = s.DISTBONDMIN(from);
  s.bond_type_width(from - 1) = s.bond_type_width(from);
  s.IBONDCOLOR(from - 1) = s.IBONDCOLOR(from);
  s.BONDACCEPTOR(from - 1) = s.BONDACCEPTOR(from);
  s.BONDDONOR(from - 1) = s.BONDDONOR(from);
}

// Removes every empty type among 1 to n, keeping the order of the others;
// returns how many remain.
int compact_types(Settings& s, int n) {
  int remaining = n;
  int t = 1;
  while (t <= remaining) {
    if (!is_empty_type(s, t)) {
      ++t;
      continue;
    }
    for (int later = t + 1; later <= n; ++later) move_type_down(s, later);
    s.BONDDONOR(n) = 0;
    s.BONDACCEPTOR(n) = 0;
    --remaining;
  }
  return remaining;
}

float search_distance(const Settings& s, const Frame& f) {
  float d = 0;
  for (int k = 1; k <= f.present_element_count; ++k)
    d = std::max(d, 2.0f * s.RADCOV(f.present_elements(k)) + s.FLEX);
  for (int t = 1; t <= clamped_type_count(s.NBONDTYPES); ++t) d = std::max(d, s.DISTBONDMAX(t));
  return d;
}

}  // namespace

void prepare_bond_types(Settings& s, const Frame& f, BondList& b) {
  const int n = clamped_type_count(s.NBONDTYPES);
  if (n != 0) {
    if (s.IDISPLAYHB == 0) {
      s.BONDACCEPTOR(1) = 0;
      s.BONDDONOR(1) = 0;
    }
    if (s.IDISPLAYHB != 2) {
      prune_absent_elements(s, f, n);
      s.NBONDTYPES = compact_types(s, n);
    }
  }
  b.bond_search_distance = search_distance(s, f);
}

}  // namespace atomreel
