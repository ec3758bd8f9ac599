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

#include "core/numbers.h"
#include "model/bond_grid.h"
#include "model/bonds.h"

namespace atomreel {
namespace {

struct Entry {
  int32_t partner;
  float split;
  int32_t colour;
  float width;
};

// A partner that could bond, with its distance as the pair test computes it.
struct Candidate {
  int32_t partner;
  float d;
};

bool is_atom_number(int32_t n) { return n >= 1 && n <= max_atoms; }

void append(BondList& b, int i, const Entry& e) {
  const int k = ++b.bond_count(i);
  b.bond_partner(i, k) = e.partner;
  b.bond_split(i, k) = e.split;
  b.bond_colour(i, k) = e.colour;
  b.bond_width(i, k) = e.width;
}

bool covalent_excluded(const Settings& s, int32_t ei, int32_t ej) {
  const int n = std::min<int>(s.NREMOVECOV, exclusion_pairs);
  for (int m = 1; m <= n; ++m) {
    if ((ei == s.NOCOV1(m) && ej == s.NOCOV2(m)) || (ei == s.NOCOV2(m) && ej == s.NOCOV1(m)))
      return true;
  }
  return false;
}

float distance(const Frame& f, int i, int j) {
  const float dx = f.atom_x(i) - f.atom_x(j);
  const float dy = f.atom_y(i) - f.atom_y(j);
  const float dz = f.atom_z(i) - f.atom_z(j);
  return fsqrt(dx * dx + dy * dy + dz * dz);
}

// The covalent and typed entries of the pair (i, j) at distance d > 0,
// appended at atom i.
void test_pair(const Settings& s, const Frame& f, int i, int j, float d, BondList& b) {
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
        b.bond_count(i) < max_bonds_per_atom)
      append(b, i, {j, split, s.IBONDCOLOR(t), s.bond_type_width(t)});
  }
}

struct PairSearch {
  const BondGrid& grid;
  int keep;      // 0: partners j > i only; 1: every j other than i
  float cut;     // the one-sided depth cut, bond_search_distance
  float reach;   // every entry needs d < reach
  double reach_squared;
};

// Partners of atom i among the members start to end - 1 of the grid that pass
// the depth cut and lie closer than the reach; the same distance expression
// as the pair loop, so d is the pair loop's d to the bit.
int collect_run(const PairSearch& p, int i, float xi, float yi, float zi, int start, int end,
                Candidate* out, int m) {
  const BondGrid& g = p.grid;
  for (int k = start; k < end; ++k) {
    const auto u = static_cast<std::size_t>(k);
    const int32_t j = g.member_atom[u];
    if (p.keep == 0 ? j <= i : j == i) continue;
    if (g.member_z[u] - zi > p.cut) continue;
    const float dx = xi - g.member_x[u];
    const float dy = yi - g.member_y[u];
    const float dz = zi - g.member_z[u];
    const float sum = dx * dx + dy * dy + dz * dz;
    // d < reach needs sqrt(sum) < reach, so sum < reach^2 (exact in double).
    if (!(static_cast<double>(sum) < p.reach_squared)) continue;
    const float d = fsqrt(sum);
    if (d > 0 && d < p.reach) out[m++] = {j, d};
  }
  return m;
}

// Candidates of atom i from its cell and the 26 around it, in ascending
// partner order, which is the pair order of the plain loop.
int collect_candidates(const PairSearch& p, const Frame& f, int i, Candidate* out) {
  const BondGrid& g = p.grid;
  const CellPlace c = g.atom_cell[static_cast<std::size_t>(i - 1)];
  if (c.x < 0) return 0;
  const float xi = f.atom_x(i), yi = f.atom_y(i), zi = f.atom_z(i);
  const int32_t x0 = std::max(c.x - 1, 0), x1 = std::min(c.x + 1, g.cells_x - 1);
  int m = 0;
  for (int32_t z = std::max(c.z - 1, 0); z <= std::min(c.z + 1, g.cells_z - 1); ++z) {
    for (int32_t y = std::max(c.y - 1, 0); y <= std::min(c.y + 1, g.cells_y - 1); ++y) {
      const int start = g.cell_start[static_cast<std::size_t>(g.cell_index(x0, y, z))];
      const int end = g.cell_start[static_cast<std::size_t>(g.cell_index(x1, y, z) + 1)];
      m = collect_run(p, i, xi, yi, zi, start, end, out, m);
    }
  }
  for (int a = 1; a < m; ++a) {  // a few candidates, mostly in order already
    const Candidate moved = out[a];
    int k = a;
    for (; k > 0 && out[k - 1].partner > moved.partner; --k) out[k] = out[k - 1];
    out[k] = moved;
  }
  return m;
}

// Every unordered pair once (keep = 0) or every ordered pair (keep = 1), i
// ascending, then j ascending, as far as they can bond.
void search_pairs(const Settings& s, const Frame& f, int keep, BondList& b) {
  const int n = std::min<int>(f.atom_count, max_atoms);
  const float reach = frame_bond_reach(s, f, n);
  if (!(reach > 0) || n < 2) return;
  BondGrid grid;
  build_bond_grid(f, n, reach, grid);
  const double r = static_cast<double>(reach);
  const PairSearch p{grid, keep, b.bond_search_distance, reach, r * r};
  std::array<Candidate, max_atoms> found;
  for (int i = 1; i <= n; ++i) {
    const int m = collect_candidates(p, f, i, found.data());
    for (int k = 0; k < m && b.bond_count(i) < max_bonds_per_atom; ++k) {
      const Candidate& c = found[static_cast<std::size_t>(k)];
      test_pair(s, f, i, c.partner, c.d, b);
    }
  }
}

void store_kept(const Frame& f, BondList& b) {
  b.kept_count.fill(0);
  for (int i = 1; i <= f.atom_count; ++i) {
    const int32_t n = f.atom_number(i);
    if (!is_atom_number(n)) continue;
    b.kept_count(n) = b.bond_count(i);
    for (int k = 1; k <= b.bond_count(i); ++k) {
      b.kept_partner(n, k) = f.atom_number(b.bond_partner(i, k));
      b.kept_colour(n, k) = b.bond_colour(i, k);
      b.kept_width(n, k) = b.bond_width(i, k);
    }
  }
  b.kept_stored = 1;
}

void reuse_kept(const Settings& s, const Frame& f, BondList& b) {
  std::array<int32_t, max_atoms + 1> index_of{};  // atom number -> first place in the frame
  for (int j = f.atom_count; j >= 1; --j)
    if (is_atom_number(f.atom_number(j))) index_of[static_cast<std::size_t>(f.atom_number(j))] = j;
  for (int i = 1; i <= f.atom_count; ++i) {
    const int32_t n = f.atom_number(i);
    if (!is_atom_number(n)) continue;
    for (int k = 1; k <= b.kept_count(n); ++k) {
      const int32_t partner = b.kept_partner(n, k);
      const int j = is_atom_number(partner) ? index_of[static_cast<std::size_t>(partner)] : 0;
      if (j == 0) continue;
      const float d = distance(f, i, j);
      if (!(d > 0)) continue;
      append(b, i, {j, s.RADVDW(f.atom_element(i)) * s.RADSCALE / d, b.kept_colour(n, k),
                    b.kept_width(n, k)});
    }
  }
}

}  // namespace

void find_bonds(const Settings& s, const Frame& f, int frame_index, BondList& b) {
  for (int i = 1; i <= f.atom_count; ++i) b.bond_count(i) = 0;
  const int keep = s.KEEPBONDS == 1 ? 1 : 0;
  if (keep == 1 && frame_index > 1 && b.kept_stored == 1) {
    reuse_kept(s, f, b);
    return;
  }
  search_pairs(s, f, keep, b);
  if (keep == 1) store_kept(f, b);
}

}  // namespace atomreel
