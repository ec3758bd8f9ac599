// Far-to-near order of the atom arrays by selection: for each place, the
// farthest of the remaining atoms (from the eye with perspective, smallest z
// otherwise) is swapped into it. Not stable on purpose: the first of equal
// values wins, which fixes the drawing order of ties. The selection runs on a
// tournament tree over the places, so a frame costs n log n, not n^2, and
// yields exactly the order of the plain scan, swaps included.
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <utility>

#include "view/view_geometry.h"

namespace atomreel {
namespace {

constexpr int tree_leaves = 2048;
static_assert(tree_leaves >= max_atoms && std::has_single_bit(unsigned{tree_leaves}));

// Below every value that counts: places whose value does not count, places
// already filled and the padding after the last atom hold it.
constexpr float no_count = -std::numeric_limits<float>::infinity();

// Node k holds the winner of its leaves: the largest key, and of equal keys
// the lowest place, which is what a scan from the left keeps with "greater
// than the best so far". Leaves are places 1..n at nodes leaves..leaves+n-1.
struct Tournament {
  std::array<float, 2 * tree_leaves> key;
  std::array<int16_t, 2 * tree_leaves> place;
  int leaves = 1;

  void settle(int node) {
    const int l = 2 * node, r = l + 1;
    const int w = key[static_cast<std::size_t>(l)] >= key[static_cast<std::size_t>(r)] ? l : r;
    key[static_cast<std::size_t>(node)] = key[static_cast<std::size_t>(w)];
    place[static_cast<std::size_t>(node)] = place[static_cast<std::size_t>(w)];
  }
  // Room for places 1..n, the padding after them counting for nothing.
  void start(int n) {
    leaves = static_cast<int>(std::bit_ceil(static_cast<unsigned>(n)));
    for (int p = n + 1; p <= leaves; ++p) set_leaf(p, no_count);
  }
  // Once every leaf holds its key.
  void play() {
    for (int node = leaves - 1; node >= 1; --node) settle(node);
  }
  void set_leaf(int p, float value) {
    const auto leaf = static_cast<std::size_t>(leaves + p - 1);
    key[leaf] = value;
    place[leaf] = static_cast<int16_t>(p);
  }
  void update(int p, float value) {
    set_leaf(p, value);
    for (int node = (leaves + p - 1) / 2; node >= 1; node /= 2) settle(node);
  }
  float key_at(int p) const { return key[static_cast<std::size_t>(leaves + p - 1)]; }
};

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
void load_eye_distances(const Frame& f, int n, float cx, float ey, float ez, Tournament& t) {
  for (int j = 1; j <= n; ++j) {
    const float dx = f.atom_x(j) - cx;
    const float dy = f.atom_y(j) - ey;
    const float dz = ez - f.atom_z(j);
    const float d = dx * dx + dy * dy + dz * dz;
    t.set_leaf(j, d > 1e-16f ? d : no_count);
  }
}

// Smallest z first, counting only below 1e7: -z turns it into a largest-first
// selection with exactly the same ties (negation is exact).
void load_depths(const Frame& f, int n, Tournament& t) {
  for (int j = 1; j <= n; ++j) {
    const float z = f.atom_z(j);
    t.set_leaf(j, z < 1e7f ? -z : no_count);
  }
}

}  // namespace

void depth_sort(const Settings& s, const ScreenGeometry& g, const ViewValues& v, Frame& f) {
  if (s.IDISPLAYCELL == 1) shift_cell_points_back(f);
  const int n = f.atom_count < max_atoms ? f.atom_count : max_atoms;
  if (n < 2) return;
  Tournament t;
  t.start(n);
  if (s.IPERSP == 1) {
    const float ez = v.view_centre.z + g.eye_distance_pixels / v.screen_scale;
    load_eye_distances(f, n, v.view_centre.x, v.view_centre.y, ez, t);
  } else {
    load_depths(f, n, t);
  }
  t.play();
  for (int i = 1; i <= n - 1; ++i) {
    // Keys never change during the sort, so once nothing counts among the
    // places left, nothing will: every later atom stays where it is.
    if (t.key[1] == no_count) break;
    const int chosen = t.place[1];
    if (chosen != i) {
      swap_atoms(f, i, chosen);
      t.update(chosen, t.key_at(i));
    }
    t.update(i, no_count);
  }
}

}  // namespace atomreel
