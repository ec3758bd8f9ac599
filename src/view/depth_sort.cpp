// Far-to-near order of the atom arrays by selection: for each place, the
// farthest of the remaining atoms (from the eye with perspective, smallest z
// otherwise) is swapped into it. Not stable on purpose: the first of equal
// values wins, which fixes the drawing order of ties. The selections are
// found by one radix sort of the values instead of a scan per place, and the
// swaps are replayed on atom numbers only: each array is then moved once into
// its final order. A frame costs n log n, not n^2, with exactly the order of
// the scan.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "view/depth_sort_scratch.h"
#include "view/view_geometry.h"

namespace atomreel {
namespace {

using Ranked = RankedAtom;
using SortWork = DepthSortScratch;
constexpr int digit_bits = DepthSortScratch::digit_bits;

// Larger values first; -0 and +0 are one value, as they compare equal (adding
// +0 turns -0 into +0 and keeps every other value). Branch-free, so the
// loops that rank vectorise. A NaN never counts, its rank is never used.
uint32_t rank_of(float farther) {
  const uint32_t bits = std::bit_cast<uint32_t>(farther + 0.0f);
  const uint32_t negative = static_cast<uint32_t>(std::bit_cast<int32_t>(bits) >> 31);
  const uint32_t ascending = bits ^ (negative | 0x80000000u);
  return ~ascending;
}

void shift_cell_points_back(Frame& f) {
  for (int i = 1; i <= f.atom_count; ++i)
    if (f.atom_element(i) > 500) f.atom_z(i) -= 0.00001f;
}

// Every atom gets a place in `out` (branch-free, so the loops vectorise); one
// that does not count gets atom 0 and is dropped afterwards.
struct Ranks {
  int count = 0;         // atoms that count
  uint32_t first = 0;    // the rank of the first of them
  uint32_t differ = 0;   // the bits in which any rank differs from the first
};

// Drops the atoms that do not count, keeping the order of the others.
void drop_uncounted(Ranked* a, int n) {
  int m = 0;
  for (int k = 0; k < n; ++k)
    if (a[k].atom != 0) a[m++] = a[k];
}

// Keeps the atoms that count, in order, and notes which rank bits vary: the
// digits above them are the same for all and need no pass.
Ranks finish_ranks(Ranked* a, int n, int count) {
  if (count < n) drop_uncounted(a, n);
  Ranks r{count, count > 0 ? a[0].rank : 0u, 0u};
  for (int k = 0; k < count; ++k) r.differ |= a[k].rank ^ r.first;
  return r;
}

// The squared distance from the eye point, counting only above 1e-16 (NaN
// never counts); the same expression as the scan, so ties are the same ties.
Ranks rank_eye_distances(const Frame& f, int n, float cx, float ey, float ez, Ranked* out) {
  const float* x = f.atom_x.begin();
  const float* y = f.atom_y.begin();
  const float* z = f.atom_z.begin();
  int count = 0;
  for (int k = 0; k < n; ++k) {
    const float dx = x[k] - cx;
    const float dy = y[k] - ey;
    const float dz = ez - z[k];
    const float d = dx * dx + dy * dy + dz * dz;
    const bool counts = d > 1e-16f;
    out[k] = {rank_of(d), counts ? k + 1 : 0};
    count += counts ? 1 : 0;
  }
  return finish_ranks(out, n, count);
}

// Smallest z first, counting only below 1e7.
Ranks rank_depths(const Frame& f, int n, Ranked* out) {
  const float* z = f.atom_z.begin();
  int count = 0;
  for (int k = 0; k < n; ++k) {
    const bool counts = z[k] < 1e7f;
    out[k] = {rank_of(-z[k]), counts ? k + 1 : 0};
    count += counts ? 1 : 0;
  }
  return finish_ranks(out, n, count);
}

// The digits of all passes counted at once.
template <int passes>
void count_digits(const Ranked* a, int m, int width, SortWork& w) {
  const uint32_t mask = (1u << width) - 1;
  for (int k = 0; k < m; ++k)
    for (int d = 0; d < passes; ++d) ++w.count[std::size_t(d)][(a[k].rank >> (width * d)) & mask];
}

// Least significant digit first, the bits split evenly over the fewest
// passes of at most digit_bits; a digit that all ranks share costs no pass.
Ranked* sort_by_rank(Ranked* a, Ranked* spare, int m, const Ranks& r, SortWork& w) {
  const int bits = std::bit_width(r.differ);
  const int passes = (bits + digit_bits - 1) / digit_bits;
  if (passes == 0) return a;  // all equal
  const int width = (bits + passes - 1) / passes;
  const uint32_t mask = (1u << width) - 1;  // bits above `bits` are all alike
  const std::size_t buckets = std::size_t{1} << width;
  for (int d = 0; d < passes; ++d) std::fill_n(w.count[std::size_t(d)].begin(), buckets, 0);
  if (passes == 1) count_digits<1>(a, m, width, w);
  if (passes == 2) count_digits<2>(a, m, width, w);
  if (passes == 3) count_digits<3>(a, m, width, w);
  for (int d = 0; d < passes; ++d) {
    auto& c = w.count[std::size_t(d)];
    const int shift = width * d;
    if (c[(a[0].rank >> shift) & mask] == m) continue;
    int32_t start = 0;
    for (std::size_t b = 0; b < buckets; ++b) start += std::exchange(c[b], start);
    for (int k = 0; k < m; ++k) spare[c[(a[k].rank >> shift) & mask]++] = a[k];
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

bool has_ties(const Ranked* sorted, int m) {
  bool tie = false;
  for (int k = 1; k < m; ++k) tie |= sorted[k].rank == sorted[k - 1].rank;
  return tie;
}

// The scan for place i finds the largest remaining value; of equal ones the
// one at the lowest place. The atoms of one value thus fill the next places
// in the order of their places when the first of them is chosen, and those
// places do not change meanwhile: the atom a swap moves away from place i is
// never one of them, or it would have been chosen itself. Only the atom
// numbers are swapped here: atom_at ends as the final order.
void replay_selection(int n, Ranked* sorted, int m, SortWork& w) {
  if (m == n && !has_ties(sorted, m)) {
    // Nothing is left behind and no tie asks for places: the scan simply
    // takes the atoms in rank order.
    for (int k = 0; k < m; ++k) w.atom_at[std::size_t(k + 1)] = sorted[k].atom;
    return;
  }
  for (int k = 0; k <= n; ++k) w.place_of[std::size_t(k)] = w.atom_at[std::size_t(k)] = k;
  int i = 1;
  for (int start = 0; start < m && i <= n - 1;) {
    int end = start + 1;
    while (end < m && sorted[end].rank == sorted[start].rank) ++end;
    if (end - start > 1) order_by_place(sorted + start, end - start, w);
    for (int k = start; k < end && i <= n - 1; ++k, ++i) {
      const int32_t chosen = sorted[k].atom;
      const int32_t c = w.place_of[std::size_t(chosen)];
      const int32_t moved = w.atom_at[std::size_t(i)];
      w.atom_at[std::size_t(c)] = moved;
      w.place_of[std::size_t(moved)] = c;
      w.atom_at[std::size_t(i)] = chosen;
      w.place_of[std::size_t(chosen)] = i;
    }
    start = end;
  }
}

// The six atom arrays as raw words (a label is four plain characters), so
// one loop moves an atom's six values together.
constexpr int atom_arrays = DepthSortScratch::atom_arrays;

template <class T>
unsigned char* words_of(SizedTable<T>& t) {
  static_assert(sizeof(T) == sizeof(uint32_t) && std::is_trivially_copyable_v<T>);
  return static_cast<unsigned char*>(static_cast<void*>(t.begin()));
}

// Puts places 1 to n of the atom arrays into the order of atom_at.
void move_atoms_into_order(Frame& f, int n, SortWork& w) {
  const std::array<unsigned char*, atom_arrays> arrays = {
      words_of(f.atom_x),       words_of(f.atom_y),      words_of(f.atom_z),
      words_of(f.atom_element), words_of(f.atom_number), words_of(f.atom_label)};
  // Where the arrays go, and the order, as plain pointers taken once: the
  // byte copies below may alias anything, and would make the compiler fetch
  // every table's place again after each of them.
  std::array<uint32_t*, atom_arrays> moved;
  for (std::size_t a = 0; a < atom_arrays; ++a) moved[a] = w.moved[a].data();
  const int32_t* atom_at = w.atom_at.data();
  constexpr std::size_t word = sizeof(uint32_t);
  for (int p = 1; p <= n; ++p) {
    const std::size_t from = word * std::size_t(atom_at[p] - 1);
    for (std::size_t a = 0; a < atom_arrays; ++a)
      std::memcpy(moved[a] + (p - 1), arrays[a] + from, word);
  }
  for (std::size_t a = 0; a < atom_arrays; ++a)
    std::memcpy(arrays[a], w.moved[a].data(), word * std::size_t(n));
}

}  // namespace

void depth_sort(const Settings& s, const ScreenGeometry& g, const ViewValues& v, Frame& f,
                DepthSortScratch& w) {
  if (s.IDISPLAYCELL == 1) shift_cell_points_back(f);
  const int n = std::min({f.atom_count, atom_capacity(f), sort_atoms(w)});
  if (n < 2) return;
  Ranks r;
  if (s.IPERSP == 1) {
    const float ez = v.view_centre.z + g.eye_distance_pixels / v.screen_scale;
    r = rank_eye_distances(f, n, v.view_centre.x, v.view_centre.y, ez, w.ranked.data());
  } else {
    r = rank_depths(f, n, w.ranked.data());
  }
  const int m = r.count;
  if (m == 0) return;  // nothing counts: every atom stays
  Ranked* sorted = sort_by_rank(w.ranked.data(), w.spare.data(), m, r, w);
  replay_selection(n, sorted, m, w);
  move_atoms_into_order(f, n, w);
}

}  // namespace atomreel
