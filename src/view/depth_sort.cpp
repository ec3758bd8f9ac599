// Far-to-near order of the atom arrays by selection: for each place, the
// farthest of the remaining atoms (from the eye with perspective, smallest z
// otherwise) is swapped into it. Not stable on purpose: the first of equal
// values wins, which fixes the drawing order of ties. The selections are
// found by one radix sort of the values instead of a scan per place, so a
// frame costs n log n, not n^2, with exactly the order of the scan.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "view/view_geometry.h"

namespace atomreel {
namespace {

// An atom that counts, with its value as an unsigned rank: the farthest atom
// has the smallest rank, and equal values have equal ranks.
struct Ranked {
  uint32_t rank;
  int32_t atom;  // its place before the sort
};

struct SortWork {
  std::array<Ranked, max_atoms> ranked, spare;
  std::array<int32_t, max_atoms + 1> place_of;  // original place -> current place
  std::array<int32_t, max_atoms + 1> atom_at;   // current place -> original place
};

// Larger values first; -0 and +0 are one value, as they compare equal. No
// NaN comes here: a NaN never counts.
uint32_t rank_of(float farther) {
  const uint32_t bits = std::bit_cast<uint32_t>(farther == 0 ? 0.0f : farther);
  const uint32_t ascending = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
  return ~ascending;
}

void shift_cell_points_back(Frame& f) {
  for (int i = 1; i <= f.atom_count; ++i)
    if (f.atom_element(i) > 500) f.atom_z(i) -= 0.00001f;
}

void swap_atoms(Frame& f, int a, int b) {
  std::swap(f.atom_x(a), f.atom_x(b));
  std::swap(f.atom_y(a), f.atom_y(b));
  std::swap(f.atom_z(a), f.atom_z(b));
  std::swap(f.atom_element(a), f.atom_element(b));
  std::swap(f.atom_number(a), f.atom_number(b));
  std::swap(f.atom_label(a), f.atom_label(b));
}

// The squared distance from the eye point, counting only above 1e-16 (NaN
// never counts); the same expression as the scan, so ties are the same ties.
int rank_eye_distances(const Frame& f, int n, float cx, float ey, float ez, Ranked* out) {
  int m = 0;
  for (int j = 1; j <= n; ++j) {
    const float dx = f.atom_x(j) - cx;
    const float dy = f.atom_y(j) - ey;
    const float dz = ez - f.atom_z(j);
    const float d = dx * dx + dy * dy + dz * dz;
    if (d > 1e-16f) out[m++] = {rank_of(d), j};
  }
  return m;
}

// Smallest z first, counting only below 1e7.
int rank_depths(const Frame& f, int n, Ranked* out) {
  int m = 0;
  for (int j = 1; j <= n; ++j) {
    const float z = f.atom_z(j);
    if (z < 1e7f) out[m++] = {rank_of(-z), j};
  }
  return m;
}

// Least significant byte first; a byte that all ranks share costs no pass.
Ranked* sort_by_rank(Ranked* a, Ranked* spare, int m) {
  std::array<std::array<int32_t, 256>, 4> count{};
  for (int k = 0; k < m; ++k)
    for (int d = 0; d < 4; ++d) ++count[std::size_t(d)][(a[k].rank >> (8 * d)) & 255u];
  for (int d = 0; d < 4; ++d) {
    auto& c = count[std::size_t(d)];
    if (c[(a[0].rank >> (8 * d)) & 255u] == m) continue;
    int32_t start = 0;
    for (int32_t& v : c) start += std::exchange(v, start);
    for (int k = 0; k < m; ++k) spare[c[(a[k].rank >> (8 * d)) & 255u]++] = a[k];
    std::swap(a, spare);
  }
  return a;
}

// Atoms of equal value in the order of their current places.
void order_by_place(Ranked* tie, int size, const SortWork& w) {
  std::sort(tie, tie + size, [&w](const Ranked& a, const Ranked& b) {
    return w.place_of[std::size_t(a.atom)] < w.place_of[std::size_t(b.atom)];
  });
}

// The scan for place i finds the largest remaining value; of equal ones the
// one at the lowest place. The atoms of one value thus fill the next places
// in the order of their places when the first of them is chosen, and those
// places do not change meanwhile: the atom a swap moves away from place i is
// never one of them, or it would have been chosen itself.
void place_in_order(Frame& f, int n, Ranked* sorted, int m, SortWork& w) {
  for (int k = 0; k <= n; ++k) w.place_of[std::size_t(k)] = w.atom_at[std::size_t(k)] = k;
  int i = 1;
  for (int start = 0; start < m && i <= n - 1;) {
    int end = start + 1;
    while (end < m && sorted[end].rank == sorted[start].rank) ++end;
    if (end - start > 1) order_by_place(sorted + start, end - start, w);
    for (int k = start; k < end && i <= n - 1; ++k, ++i) {
      const int32_t chosen = sorted[k].atom;
      const int32_t c = w.place_of[std::size_t(chosen)];
      if (c == i) continue;
      swap_atoms(f, i, c);
      const int32_t moved = w.atom_at[std::size_t(i)];
      w.atom_at[std::size_t(c)] = moved;
      w.place_of[std::size_t(moved)] = c;
      w.atom_at[std::size_t(i)] = chosen;
      w.place_of[std::size_t(chosen)] = i;
    }
    start = end;
  }
}

}  // namespace

void depth_sort(const Settings& s, const ScreenGeometry& g, const ViewValues& v, Frame& f) {
  if (s.IDISPLAYCELL == 1) shift_cell_points_back(f);
  const int n = std::min<int>(f.atom_count, max_atoms);
  if (n < 2) return;
  SortWork w;
  int m = 0;
  if (s.IPERSP == 1) {
    const float ez = v.view_centre.z + g.eye_distance_pixels / v.screen_scale;
    m = rank_eye_distances(f, n, v.view_centre.x, v.view_centre.y, ez, w.ranked.data());
  } else {
    m = rank_depths(f, n, w.ranked.data());
  }
  if (m == 0) return;  // nothing counts: every atom stays
  Ranked* sorted = sort_by_rank(w.ranked.data(), w.spare.data(), m);
  place_in_order(f, n, sorted, m, w);
}

}  // namespace atomreel
