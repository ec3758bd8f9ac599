// The straightforward bond search (every pair, one square root per pair that
// passes the one-sided depth cut), kept as the reference the grid search must
// match entry for entry. Same choices as the program: two atoms at one place
// get no entry, a kept partner missing from the frame drops its entry, and a
// hydrogen bond is never listed between atoms joined covalently, to each
// other or to a common third atom (looked for among all atoms).
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "core/numbers.h"
#include "input/frame.h"
#include "model/bond_list.h"
#include "settings/settings.h"

namespace atomreel::reference {
namespace find_bonds_detail {

struct Entry {
  int32_t partner;
  float split;
  int32_t colour;
  float width;
};

inline bool is_atom_number(const BondList& b, int32_t n) {
  return n >= 1 && n <= b.bond_count.size();
}

inline void append(BondList& b, int i, const Entry& e) {
  const int k = ++b.bond_count(i);
  b.bond_partner(i, k) = e.partner;
  b.bond_split(i, k) = e.split;
  b.bond_colour(i, k) = e.colour;
  b.bond_width(i, k) = e.width;
}

inline bool covalent_excluded(const Settings& s, int32_t ei, int32_t ej) {
  const int n = std::min<int>(s.NREMOVECOV, exclusion_pairs);
  for (int m = 1; m <= n; ++m) {
    if ((ei == s.NOCOV1(m) && ej == s.NOCOV2(m)) || (ei == s.NOCOV2(m) && ej == s.NOCOV1(m)))
      return true;
  }
  return false;
}

inline float distance(const Frame& f, int i, int j) {
  const float dx = f.atom_x(i) - f.atom_x(j);
  const float dy = f.atom_y(i) - f.atom_y(j);
  const float dz = f.atom_z(i) - f.atom_z(j);
  return fsqrt(dx * dx + dy * dy + dz * dz);
}

// The covalent rule alone, on any two atoms of the frame.
inline bool covalent(const Settings& s, const Frame& f, int i, int j) {
  const int32_t ei = f.atom_element(i), ej = f.atom_element(j);
  const float d = distance(f, i, j);
  return d > 0 && !(s.NREMOVECOV != 0 && covalent_excluded(s, ei, ej)) &&
         s.RADCOV(ei) + s.RADCOV(ej) + s.FLEX > d;
}

// Bonded to each other, or both to some third atom of the frame.
inline bool joined_covalently(const Settings& s, const Frame& f, int i, int j) {
  if (covalent(s, f, i, j)) return true;
  for (int k = 1; k <= f.atom_count; ++k) {
    if (k != i && k != j && covalent(s, f, i, k) && covalent(s, f, j, k)) return true;
  }
  return false;
}

inline bool is_hydrogen_type(const Settings& s, int t) {
  return s.BONDDONOR(t) == 1 || s.BONDACCEPTOR(t) == 1;
}

// The covalent and typed entries of the pair (i, j), appended at atom i; a
// type with hydrogen gives none for atoms joined covalently.
inline void test_pair(const Settings& s, const Frame& f, int i, int j, BondList& b) {
  const float d = distance(f, i, j);
  if (!(d > 0)) return;
  const int32_t ei = f.atom_element(i), ej = f.atom_element(j);
  const float split = s.RADVDW(ei) * s.RADSCALE / d;
  const bool excluded = s.NREMOVECOV != 0 && covalent_excluded(s, ei, ej);
  if (!excluded && s.RADCOV(ei) + s.RADCOV(ej) + s.FLEX > d && b.bond_count(i) < max_bonds_per_atom)
    append(b, i, {j, split, s.ICOVCOLOR, s.COVBONDWIDTH});
  const int types = std::clamp<int>(s.NBONDTYPES, 0, bond_types);
  for (int t = 1; t <= types; ++t) {
    const bool slots = (ei == s.BONDDONOR(t) && ej == s.BONDACCEPTOR(t)) ||
                       (ei == s.BONDACCEPTOR(t) && ej == s.BONDDONOR(t));
    if (slots && s.DISTBONDMIN(t) < d && d < s.DISTBONDMAX(t) &&
        b.bond_count(i) < max_bonds_per_atom &&
        !(find_bonds_detail::is_hydrogen_type(s, t) && joined_covalently(s, f, i, j)))
      append(b, i, {j, split, s.IBONDCOLOR(t), s.bond_type_width(t)});
  }
}

// No bond is longer: the largest of 2 RADCOV + FLEX over the atoms of the
// frame and of DISTBONDMAX over the bond types.
inline float depth_cut(const Settings& s, const Frame& f) {
  float d = 0;
  for (int i = 1; i <= f.atom_count; ++i)
    d = std::max(d, 2.0f * s.RADCOV(f.atom_element(i)) + s.FLEX);
  const int types = std::clamp<int>(s.NBONDTYPES, 0, bond_types);
  for (int t = 1; t <= types; ++t) d = std::max(d, s.DISTBONDMAX(t));
  return d;
}

// Every unordered pair once (keep = 0) or every ordered pair (keep = 1), i
// ascending, then j ascending, with the one-sided depth cut of the frame's
// own elements.
inline void search_pairs(const Settings& s, const Frame& f, int keep, BondList& b) {
  const float* z = f.atom_z.begin();
  const float cut = depth_cut(s, f);
  const int n = f.atom_count;
  for (int i = 1; i <= n - (1 - keep); ++i) {
    for (int j = (1 - keep) * i + 1; j <= n; ++j) {
      if (j == i || z[j - 1] - z[i - 1] > cut) continue;
      test_pair(s, f, i, j, b);
    }
  }
}

inline void store_kept(const Frame& f, BondList& b) {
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

inline void reuse_kept(const Settings& s, const Frame& f, BondList& b) {
  // atom number -> first place in the frame
  std::vector<int32_t> index_of(static_cast<std::size_t>(b.bond_count.size()) + 1);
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
}

}  // namespace find_bonds_detail

inline void find_bonds(const Settings& s, const Frame& f, int frame_index, BondList& b) {
  using namespace find_bonds_detail;
  for (int i = 1; i <= f.atom_count; ++i) b.bond_count(i) = 0;
  const int keep = s.KEEPBONDS == 1 ? 1 : 0;
  if (keep == 1 && frame_index > 1 && b.kept_stored == 1) {
    reuse_kept(s, f, b);
    return;
  }
  search_pairs(s, f, keep, b);
  if (keep == 1) store_kept(f, b);
}

}  // namespace atomreel::reference
