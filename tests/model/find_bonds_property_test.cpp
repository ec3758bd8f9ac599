// The grid bond search against the plain pair loop it replaces, on thousands
// of frames: liquids and gases, lattices full of equal distances, clusters
// past the 16-entry cap, duplicated atoms, depth-sorted and unsorted frames,
// elements the pre-read never saw, far-flung, stray and non-finite coordinates, and
// random bond types and exclusions, with both values of KEEPBONDS. Every
// entry must come out bit for bit the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "input/frame.h"
#include "settings/settings.h"
#include "model/bonds.h"
#include "support/reference_depth_sort.h"
#include "support/reference_find_bonds.h"

namespace atomreel {
namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

enum class Shape { liquid, gas, lattice, cluster, duplicates, far_out, non_finite, strays };
constexpr Shape shapes[] = {Shape::liquid,     Shape::gas,     Shape::lattice,    Shape::cluster,
                            Shape::duplicates, Shape::far_out, Shape::non_finite, Shape::strays};

// Hydrogen, carbon, nitrogen, oxygen, sodium, potassium (covalent radius 2,
// the longest reach) and the cell construction points.
constexpr int32_t slots[] = {1, 6, 7, 8, 11, 19, 501, 502, 503};

class FindBondsPropertyTest : public ::testing::Test {
 protected:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
  float real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }

  int random_count() { return pick(0, 4) != 0 ? pick(0, 60) : pick(61, 250); }

  // The elements of this frame, and the part of them the pre-read saw.
  void choose_elements() {
    palette.clear();
    const int n = pick(1, 4);
    for (int k = 0; k < n; ++k) palette.push_back(slots[pick(0, 8)]);
    seen = pick(0, 2) == 0 ? pick(1, n) : n;  // a stream frame may hold more
  }
  int32_t any_element() {
    return palette[static_cast<std::size_t>(pick(0, int(palette.size()) - 1))];
  }

  void randomise_settings() {
    *s = *defaults;
    const float flex[] = {0.2f, 0.0f, 0.5f, real(-0.5f, 1.5f)};
    s->FLEX = flex[pick(0, 3)];
    s->KEEPBONDS = pick(0, 1);
    s->NBONDTYPES = pick(0, 6);
    for (int t = 1; t <= bond_types; ++t) s->bond_type_width(t) = 0.01f * static_cast<float>(t);
    for (int t = 1; t <= s->NBONDTYPES; ++t) {
      s->BONDDONOR(t) = pick(0, 5) == 0 ? 53 : any_element();  // 53: never in the frame
      s->BONDACCEPTOR(t) = any_element();
      s->DISTBONDMIN(t) = pick(0, 3) == 0 ? 1.0f : real(0, 2);
      s->DISTBONDMAX(t) = pick(0, 3) == 0 ? 2.0f : s->DISTBONDMIN(t) + real(0, 3.5f);
      s->IBONDCOLOR(t) = t;
    }
    s->NREMOVECOV = pick(0, 3) == 0 ? pick(1, 2) : 0;
    for (int m = 1; m <= s->NREMOVECOV; ++m) {
      s->NOCOV1(m) = any_element();
      s->NOCOV2(m) = any_element();
    }
  }

  // The search distance as the start-up computes it from the pre-read, or an
  // arbitrary one, shorter than some bonds: the lists must not depend on it,
  // since the depth cut comes from the frame's own elements.
  void set_search_distance() {
    preread->present_element_count = seen;
    for (int k = 1; k <= seen; ++k) preread->present_elements(k) = palette[std::size_t(k - 1)];
    const float d = pick(0, 3) == 0 ? real(0.3f, 3.0f) : search_distance_of_preread();
    expected->bond_search_distance = actual->bond_search_distance = d;
  }
  float search_distance_of_preread() {
    float d = 0;
    for (int k = 1; k <= seen; ++k)
      d = std::max(d, 2 * s->RADCOV(palette[std::size_t(k - 1)]) + s->FLEX);
    for (int t = 1; t <= s->NBONDTYPES; ++t) d = std::max(d, s->DISTBONDMAX(t));
    return d;
  }

  void place(int i, Shape shape, float side) {
    float x = real(0, side), y = real(0, side), z = real(0, side);
    switch (shape) {
      case Shape::liquid:
      case Shape::gas:
        break;
      case Shape::lattice: {  // equal distances everywhere, many at the limits
        const float spacing = pick(0, 1) == 0 ? 1.0f : 0.9f;
        x = static_cast<float>(pick(0, 6)) * spacing;
        y = static_cast<float>(pick(0, 6)) * spacing;
        z = static_cast<float>(pick(0, 3)) * spacing;
        break;
      }
      case Shape::cluster:  // twenty and more neighbours: the cap decides
        x = real(0, 2.5f), y = real(0, 2.5f), z = real(0, 2.5f);
        break;
      case Shape::duplicates:
        if (i > 1 && pick(0, 1) == 0) {
          const int from = pick(1, i - 1);
          x = f->atom_x(from), y = f->atom_y(from), z = f->atom_z(from);
        }
        break;
      case Shape::far_out:  // one far region or wildly spread values
        if (pick(0, 3) == 0)
          x = pick(0, 1) == 0 ? 1e30f : -3e38f;
        else
          x += 1e6f, y -= 1e6f;
        break;
      case Shape::strays:  // a liquid with one atom in 300 thrown far off on every axis
        if (pick(0, 299) == 0) {
          const float off[] = {1e4f, -3e5f, 2e7f, -3e38f};
          x = off[pick(0, 3)], y = off[pick(0, 3)], z = off[pick(0, 3)];
        }
        break;
      case Shape::non_finite: {
        const float odd[] = {nan, inf, -inf};
        const int k = pick(0, 9);
        if (k < 3) (pick(0, 2) == 0 ? x : pick(0, 1) == 0 ? y : z) = odd[k];
        break;
      }
    }
    f->atom_x(i) = x;
    f->atom_y(i) = y;
    f->atom_z(i) = z;
    f->atom_element(i) = any_element();
    f->atom_number(i) = i;
  }

  void make_frame(Shape shape, int atoms = -1) {
    choose_elements();
    randomise_settings();
    set_search_distance();
    f->atom_count = atoms >= 0 ? atoms : random_count();
    // Side for the atom count at 0.1 atoms per cubic angstrom (liquid), or far
    // thinner (gas).
    const float density = shape == Shape::gas ? 0.001f : 0.1f;
    const float side = std::cbrt(static_cast<float>(f->atom_count + 1) / density);
    for (int i = 1; i <= f->atom_count; ++i) place(i, shape, side);
    if (pick(0, 1) == 0) sort_by_depth();
  }

  void sort_by_depth() {
    ScreenGeometry g;
    ViewValues v;
    s->IPERSP = 0;
    reference::depth_sort(*s, g, v, *f);
  }

  // Both searches on the current frame, then every valid entry compared.
  void expect_same_bonds(int frame_index, const std::string& what) {
    reference::find_bonds(*s, *f, frame_index, *expected);
    find_bonds(*s, *f, frame_index, *work, *actual);
    for (int i = 1; i <= f->atom_count; ++i) {
      ASSERT_EQ(expected->bond_count(i), actual->bond_count(i)) << what << ", atom " << i;
      for (int k = 1; k <= expected->bond_count(i); ++k) {
        const bool same = expected->bond_partner(i, k) == actual->bond_partner(i, k) &&
                          expected->bond_colour(i, k) == actual->bond_colour(i, k) &&
                          bits(expected->bond_split(i, k)) == bits(actual->bond_split(i, k)) &&
                          bits(expected->bond_width(i, k)) == bits(actual->bond_width(i, k));
        ASSERT_TRUE(same) << what << ", atom " << i << ", entry " << k;
      }
    }
    if (s->KEEPBONDS == 1) expect_same_kept(what);
  }
  void expect_same_kept(const std::string& what) {
    ASSERT_EQ(expected->kept_stored, actual->kept_stored) << what;
    for (int n = 1; n <= bond_list_atoms(*expected); ++n) {
      ASSERT_EQ(expected->kept_count(n), actual->kept_count(n)) << what << ", number " << n;
      for (int k = 1; k <= expected->kept_count(n); ++k) {
        const bool same = expected->kept_partner(n, k) == actual->kept_partner(n, k) &&
                          expected->kept_colour(n, k) == actual->kept_colour(n, k) &&
                          bits(expected->kept_width(n, k)) == bits(actual->kept_width(n, k));
        ASSERT_TRUE(same) << what << ", number " << n << ", kept entry " << k;
      }
    }
  }
  static uint32_t bits(float v) { return std::bit_cast<uint32_t>(v); }

  // The next frame of a trajectory: every atom moved a little, the order
  // shuffled as a new depth sort would.
  void move_on() {
    for (int i = 1; i <= f->atom_count; ++i) {
      f->atom_x(i) += real(-0.3f, 0.3f);
      f->atom_z(i) += real(-0.3f, 0.3f);
    }
    for (int i = f->atom_count; i >= 2; --i) {
      const int j = pick(1, i);
      std::swap(f->atom_x(i), f->atom_x(j));
      std::swap(f->atom_y(i), f->atom_y(j));
      std::swap(f->atom_z(i), f->atom_z(j));
      std::swap(f->atom_element(i), f->atom_element(j));
      std::swap(f->atom_number(i), f->atom_number(j));
    }
  }

  std::mt19937 random{20240612u};
  std::vector<int32_t> palette;
  int seen = 0;
  std::unique_ptr<Settings> defaults = [] {
    auto d = std::make_unique<Settings>();
    set_default_settings(*d);
    return d;
  }();
  std::unique_ptr<Settings> s = std::make_unique<Settings>();
  std::unique_ptr<Frame> f = std::make_unique<Frame>();
  std::unique_ptr<Frame> preread = std::make_unique<Frame>();
  std::unique_ptr<BondList> expected = std::make_unique<BondList>();
  std::unique_ptr<BondList> actual = std::make_unique<BondList>();
  std::unique_ptr<BondSearchScratch> work = std::make_unique<BondSearchScratch>();
};

TEST_F(FindBondsPropertyTest, GridSearchListsEveryEntryOfThePairLoop) {
  for (int round = 0; round < 400; ++round) {
    for (Shape shape : shapes) {
      make_frame(shape);
      const std::string what = "round " + std::to_string(round) + ", shape " +
                               std::to_string(static_cast<int>(shape)) + ", KEEPBONDS " +
                               std::to_string(s->KEEPBONDS) + ", " + std::to_string(f->atom_count) +
                               " atoms";
      expect_same_bonds(1, what);
      if (s->KEEPBONDS == 1) {  // later frames of the pass carry the kept bonds
        move_on();
        expect_same_bonds(2, what + ", frame 2");
      }
    }
  }
}

TEST_F(FindBondsPropertyTest, FullFramesListEveryEntryOfThePairLoop) {
  // 1600 atoms: grids of thousands of cells, and the cell budget when spread.
  for (Shape shape : shapes) {
    for (int keep : {0, 1}) {
      make_frame(shape, default_atom_capacity);
      s->KEEPBONDS = keep;
      const std::string what = "shape " + std::to_string(static_cast<int>(shape)) + ", KEEPBONDS " +
                               std::to_string(s->KEEPBONDS);
      expect_same_bonds(1, what);
    }
  }
}

TEST_F(FindBondsPropertyTest, ManySlotsOrManyTypesPerPairListEveryEntryOfThePairLoop) {
  // Twenty slots share one class, so the search cannot tell the pairs of
  // slots apart, and twelve get a class each, more than it plans entries
  // for; twenty types of one pair of slots make more entries than a list
  // holds, more than a plan keeps.
  for (int round = 0; round < 140; ++round) {
    make_frame(shapes[round % 7]);
    const bool many_slots = round % 2 == 0;
    if (many_slots) {
      palette.clear();
      const int32_t slot_count = round % 4 == 0 ? 20 : 12;
      for (int32_t e = 1; e <= slot_count; ++e) palette.push_back(e);
      for (int i = 1; i <= f->atom_count; ++i) f->atom_element(i) = any_element();
    } else {
      s->NBONDTYPES = 20;
      for (int t = 1; t <= 20; ++t) {
        s->BONDDONOR(t) = palette[0];
        s->BONDACCEPTOR(t) = any_element();
        s->DISTBONDMIN(t) = real(0, 1);
        s->DISTBONDMAX(t) = s->DISTBONDMIN(t) + real(0, 3);
        s->IBONDCOLOR(t) = t;
      }
    }
    const std::string what = std::string(many_slots ? "many slots" : "many types") + ", round " +
                             std::to_string(round) + ", KEEPBONDS " + std::to_string(s->KEEPBONDS);
    expect_same_bonds(1, what);
    if (s->KEEPBONDS == 1) {
      move_on();
      expect_same_bonds(2, what + ", frame 2");
    }
  }
}

TEST_F(FindBondsPropertyTest, UnboundedSettingsFallBackToEveryPair) {
  // An infinite radius, FLEX or limit leaves no distance a grid could use; a
  // NaN one bonds nothing. Either way the lists must still match.
  struct Case {
    const char* name;
    void (*change)(Settings&);
  };
  const Case cases[] = {
      {"infinite FLEX", [](Settings& s) { s.FLEX = inf; }},
      {"NaN FLEX", [](Settings& s) { s.FLEX = nan; }},
      {"infinite radius", [](Settings& s) { s.RADCOV(6) = inf; }},
      {"NaN radius", [](Settings& s) { s.RADCOV(8) = nan; }},
      {"minus infinite FLEX", [](Settings& s) { s.FLEX = -inf; }},
      {"infinite limit",
       [](Settings& s) {
         s.NBONDTYPES = 1, s.BONDDONOR(1) = 6, s.BONDACCEPTOR(1) = 8, s.DISTBONDMAX(1) = inf;
       }},
  };
  for (const Case& c : cases) {
    for (int round = 0; round < 40; ++round) {
      make_frame(shapes[round % 7]);
      palette = {6, 8};
      for (int i = 1; i <= f->atom_count; ++i) f->atom_element(i) = any_element();
      c.change(*s);
      expect_same_bonds(1, std::string(c.name) + ", round " + std::to_string(round));
    }
  }
}

TEST_F(FindBondsPropertyTest, FramesBeyondTheDefaultCapacityListEveryEntryOfThePairLoop) {
  // Lists and working storage made for a larger capacity (as --max-atoms
  // makes them), and full frames of a few random sizes in the low thousands:
  // grids past the 4096 cells of small frames, and the pair loop they are
  // checked against is quadratic.
  for (int round = 0; round < 2; ++round) {
    const int32_t atoms = pick(default_atom_capacity + 1, 2600);
    const Capacities larger{atoms, 1};
    f = std::make_unique<Frame>(larger);
    expected = std::make_unique<BondList>(larger);
    actual = std::make_unique<BondList>(larger);
    work = std::make_unique<BondSearchScratch>(larger);
    for (Shape shape : shapes) {
      make_frame(shape, atoms);
      const std::string what = "round " + std::to_string(round) + ", " + std::to_string(atoms) +
                               " atoms, shape " + std::to_string(static_cast<int>(shape)) +
                               ", KEEPBONDS " + std::to_string(s->KEEPBONDS);
      expect_same_bonds(1, what);
      if (s->KEEPBONDS == 1) {
        move_on();
        expect_same_bonds(2, what + ", frame 2");
      }
    }
  }
}

}  // namespace
}  // namespace atomreel
