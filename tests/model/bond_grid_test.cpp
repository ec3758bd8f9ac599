// The reach of a frame's bonds and the cell grid behind the bond search: the
// reach follows the elements of the frame itself, pair by pair, the cells stay
// within their budget however far the atoms are spread, and every atom is
// where it belongs.
#include "model/bond_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "input/frame.h"
#include "settings/settings.h"
#include "model/bond_reach.h"
#include "model/bonds.h"

namespace atomreel {
namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

struct Atom {
  float x, y, z;
  int32_t element;
};

class BondGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_default_settings(*s);
    s->NBONDTYPES = 0;
  }
  void load(const std::vector<Atom>& atoms) {
    f->atom_count = static_cast<int32_t>(atoms.size());
    for (int i = 1; i <= f->atom_count; ++i) {
      const Atom& a = atoms[static_cast<std::size_t>(i - 1)];
      f->atom_x(i) = a.x;
      f->atom_y(i) = a.y;
      f->atom_z(i) = a.z;
      f->atom_element(i) = a.element;
      f->atom_number(i) = i;
    }
  }
  void load_cloud(int n, float side, int32_t element) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> along(0, side);
    std::vector<Atom> atoms;
    for (int i = 0; i < n; ++i)
      atoms.push_back({along(random), along(random), along(random), element});
    load(atoms);
  }
  float longest() {
    find_bond_reach(*s, *f, f->atom_count, *r);
    return r->longest;
  }
  float squared(int32_t a, int32_t b) const {
    return r->squared[std::size_t(r->class_of(a) * BondReach::max_classes + r->class_of(b))];
  }
  void build(int n, float reach) {
    find_bond_reach(*s, *f, n, *r);
    r->longest = reach;
    build_bond_grid(*f, n, *r, *g);
  }
  // Members of all cells, in cell order; every cell ascending.
  void expect_every_atom_once_in_its_cell(const BondGrid& g, int placed) {
    const int cells = g.cells_x * g.cells_y * g.cells_z;
    ASSERT_LE(cells, BondGrid::cell_budget(placed));
    EXPECT_EQ(g.cell_start[static_cast<std::size_t>(cells)], placed);
    for (int c = 0; c < cells; ++c) {
      for (int k = g.cell_start[std::size_t(c)]; k < g.cell_start[std::size_t(c + 1)]; ++k) {
        const int32_t i = g.member[std::size_t(k)].atom;
        const CellPlace p = g.atom_cell[std::size_t(i - 1)];
        EXPECT_EQ(g.cell_index(p.x, p.y, p.z), c) << "atom " << i;
        if (k > g.cell_start[std::size_t(c)]) {
          EXPECT_LT(g.member[std::size_t(k - 1)].atom, i);
        }
      }
    }
  }

  std::unique_ptr<Settings> s = std::make_unique<Settings>();
  std::unique_ptr<Frame> f = std::make_unique<Frame>();
  std::unique_ptr<BondGrid> g = std::make_unique<BondGrid>();
  std::unique_ptr<BondReach> r = std::make_unique<BondReach>();
  std::unique_ptr<BondList> b = std::make_unique<BondList>();
  std::unique_ptr<BondSearchScratch> w = std::make_unique<BondSearchScratch>();
};

TEST_F(BondGridTest, ReachFollowsTheElementsOfTheFrame) {
  s->NBONDTYPES = 2;  // H-O up to 2.2, N-N up to 3.0
  s->BONDDONOR(2) = 7;
  s->BONDACCEPTOR(2) = 7;
  s->DISTBONDMAX(2) = 3.0f;
  struct Case {
    const char* name;
    std::vector<int32_t> elements;
    float reach;
  };
  const std::vector<Case> cases = {
      {"hydrogen alone: 0.4 + 0.4 + 0.2", {1, 1}, 1.0f},
      {"water: the hydrogen bond", {8, 1, 1}, 2.2f},
      {"oxygen without hydrogen: covalent only", {8, 8}, 1.8f},
      {"potassium, radius 2, unseen by the pre-read", {1, 19}, 4.2f},
      {"nitrogen pairs", {7, 7}, 3.0f},
      {"cell points alone (radius -1) bond with nothing", {501, 502}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Atom> atoms;
    for (int32_t e : c.elements) atoms.push_back({0, 0, 0, e});
    load(atoms);
    EXPECT_FLOAT_EQ(longest(), c.reach);
  }
  load({{0, 0, 0, 6}, {0, 0, 0, 8}});
  s->FLEX = inf;
  EXPECT_EQ(longest(), inf);
  s->FLEX = nan;  // no covalent bond can pass a NaN test: nothing bonds
  EXPECT_EQ(longest(), 0.0f);
}

TEST_F(BondGridTest, EachPairOfSlotsHasItsOwnReach) {
  // Water with sodium, Na-O never covalent: O-H reaches 2.2 (the hydrogen
  // bond), H-H 1.0, Na-O nothing at all, Na-H 1.5 + 0.4 + 0.2; the longest
  // is Na-Na, a pair the frame could hold.
  s->NBONDTYPES = 1;
  s->NREMOVECOV = 1;
  s->NOCOV1(1) = 11;
  s->NOCOV2(1) = 8;
  load({{0, 0, 0, 8}, {0, 0, 0, 1}, {0, 0, 0, 11}});
  find_bond_reach(*s, *f, 3, *r);
  ASSERT_EQ(r->classes, 3);
  struct Case {
    int32_t a, b;
    float reach;
  };
  for (const Case& c : {Case{8, 1, 2.2f}, Case{1, 1, 1.0f}, Case{11, 8, 0.0f}, Case{1, 11, 2.1f}}) {
    SCOPED_TRACE(testing::Message() << c.a << "-" << c.b);
    const float sq = squared(c.a, c.b);
    EXPECT_EQ(sq, squared(c.b, c.a));
    const double exact = static_cast<double>(c.reach) * static_cast<double>(c.reach);
    EXPECT_GE(static_cast<double>(sq), exact);  // rounded up, never down
    EXPECT_LE(sq, std::nextafter(static_cast<float>(exact), inf));
  }
  EXPECT_FLOAT_EQ(r->longest, 3.2f);  // Na-Na: 1.5 + 1.5 + 0.2
}

TEST_F(BondGridTest, ManySlotsShareOneClassWithTheWholeFrameReach) {
  std::vector<Atom> atoms;
  for (int32_t e = 1; e <= 20; ++e) atoms.push_back({0, 0, 0, e});  // potassium (19) the widest
  load(atoms);
  find_bond_reach(*s, *f, f->atom_count, *r);
  EXPECT_EQ(r->classes, 1);
  EXPECT_FLOAT_EQ(r->longest, 4.2f);
  EXPECT_EQ(r->class_of(19), 0);
}

TEST_F(BondGridTest, StreamFrameElementsBondBeyondThePreReadSearchDistance) {
  // The pre-read saw only hydrogen (search distance 1.0); a later frame holds
  // two potassium atoms 3.5 apart: 2 + 2 + 0.2 > 3.5, side by side and after
  // the view has turned them, the farther one first as the depth sort leaves
  // them, by 15, 60 and 90 degrees.
  b->bond_search_distance = 1.0f;
  for (const float degrees : {0.0f, 15.0f, 60.0f, 90.0f}) {
    SCOPED_TRACE(degrees);
    const float a = degrees * 3.1415927f / 180.0f;
    const float dx = 3.5f * std::cos(a), dz = 3.5f * std::sin(a);
    load({{0, 0, -5, 1}, {10, 0, 0, 19}, {10 + dx, 0, dz, 19}, {20, 0, 9, 1}});
    find_bonds(*s, *f, 1, *w, *b);
    ASSERT_EQ(b->bond_count(2), 1);
    EXPECT_EQ(b->bond_partner(2, 1), 3);
    EXPECT_EQ(b->bond_count(1) + b->bond_count(3) + b->bond_count(4), 0);
  }
}

TEST_F(BondGridTest, RowsOfAtomsJustInsideTheReachAllBond) {
  // Carbons 1.79 apart (0.8 + 0.8 + 0.2 = 1.8 reaches them) along each axis:
  // a cell narrower than the reach would part some neighbours by two cells.
  b->bond_search_distance = 1.8f;
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    std::vector<Atom> atoms;
    for (int k = 0; k < 150; ++k) {
      const float along = static_cast<float>(k) * 1.79f + 0.37f;
      atoms.push_back(
          {axis == 0 ? along : 0.5f, axis == 1 ? along : 0.5f, axis == 2 ? along : 0.5f, 6});
    }
    load(atoms);
    find_bonds(*s, *f, 1, *w, *b);
    for (int i = 1; i < 150; ++i) {
      ASSERT_EQ(b->bond_count(i), 1) << "atom " << i;
      EXPECT_EQ(b->bond_partner(i, 1), i + 1);
    }
  }
}

TEST_F(BondGridTest, LiquidGetsCellsAsWideAsTheReach) {
  load_cloud(default_atom_capacity, 25.0f, 8);
  build(default_atom_capacity, 2.2f);
  EXPECT_EQ(g->cells_x, 12);  // 25 / (2.2 * 1.001), and one more
  EXPECT_EQ(g->cells_y, 12);
  EXPECT_EQ(g->cells_z, 12);
  expect_every_atom_once_in_its_cell(*g, default_atom_capacity);
}

TEST_F(BondGridTest, LargeFramesGetCellsByTheirAtomCount) {
  // Far more cells than the 4096 of a small frame: a liquid keeps cells as
  // wide as the reach, and a frame spread thin keeps a few cells per atom,
  // about one atom in every two cells.
  struct Case {
    const char* name;
    int atoms;
    float side, reach;
    int cells_along;  // 0: spread, checked against the budget only
  };
  const Case cases[] = {
      {"liquid of 20000 atoms", 20000, 58.0f, 2.2f, 27},  // 58 / (2.2 * 1.001), and one more
      {"liquid of 60000 atoms", 60000, 84.0f, 2.2f, 39},
      {"gas of 30000 atoms", 30000, 2000.0f, 2.2f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Capacities larger{c.atoms, 1};
    f = std::make_unique<Frame>(larger);
    g = std::make_unique<BondGrid>(c.atoms);
    load_cloud(c.atoms, c.side, 8);
    build(c.atoms, c.reach);
    const int64_t cells = int64_t{g->cells_x} * g->cells_y * g->cells_z;
    if (c.cells_along > 0) {
      EXPECT_EQ(g->cells_x, c.cells_along);
      EXPECT_EQ(g->cells_y, c.cells_along);
      EXPECT_EQ(g->cells_z, c.cells_along);
    } else {
      EXPECT_GT(cells, BondGrid::cell_budget(c.atoms) / 2);
    }
    EXPECT_LE(cells, BondGrid::cell_budget(c.atoms));
    expect_every_atom_once_in_its_cell(*g, c.atoms);
  }
}

TEST_F(BondGridTest, AFewStrayAtomsLeaveTheRestInCellsAsWideAsTheReach) {
  // A liquid of 20000 atoms with three atoms thrown far off along every
  // axis: the box of all of them would need cells 70 times as wide, and
  // every atom of the liquid would share one cell. The strays go into the
  // grid's corner cells.
  const Capacities larger{20000, 1};
  f = std::make_unique<Frame>(larger);
  g = std::make_unique<BondGrid>(20000);
  load_cloud(20000, 58.0f, 8);
  const float far[3][3] = {{1e4f, 1e4f, 1e4f}, {-2e5f, 3e5f, -1e4f}, {3e38f, -3e38f, 3e38f}};
  for (int k = 0; k < 3; ++k) {
    f->atom_x(k + 1) = far[k][0];
    f->atom_y(k + 1) = far[k][1];
    f->atom_z(k + 1) = far[k][2];
  }
  build(20000, 2.2f);
  for (int32_t cells : {g->cells_x, g->cells_y, g->cells_z}) {
    EXPECT_GE(cells, 25);  // 58 / (2.2 * 1.001): 27 for the whole liquid
    EXPECT_LE(cells, 27);
  }
  expect_every_atom_once_in_its_cell(*g, 20000);
  const CellPlace corner = g->atom_cell[0];
  EXPECT_EQ(corner.x, g->cells_x - 1);
  EXPECT_EQ(corner.y, g->cells_y - 1);
  EXPECT_EQ(corner.z, g->cells_z - 1);
  EXPECT_EQ(g->atom_cell[1].x, 0);
  EXPECT_EQ(g->atom_cell[1].y, g->cells_y - 1);
}

TEST_F(BondGridTest, FarSpreadAtomsStayWithinTheCellBudget) {
  load_cloud(200, 30.0f, 8);
  f->atom_x(1) = -3e38f;
  f->atom_y(2) = 3e38f;
  f->atom_z(3) = 1e30f;
  build(200, 1e-30f);
  expect_every_atom_once_in_its_cell(*g, 200);
}

TEST_F(BondGridTest, AtomsWithoutAFinitePlaceStayOut) {
  load_cloud(50, 10.0f, 6);
  f->atom_x(4) = nan;
  f->atom_y(9) = inf;
  f->atom_z(50) = -inf;
  build(50, 1.8f);
  expect_every_atom_once_in_its_cell(*g, 47);
  for (int i : {4, 9, 50}) EXPECT_EQ(g->atom_cell[std::size_t(i - 1)].x, -1) << i;
}

TEST_F(BondGridTest, InfiniteReachPutsEveryAtomInOneCell) {
  load_cloud(50, 10.0f, 6);
  f->atom_x(4) = nan;
  build(50, inf);
  EXPECT_EQ(g->cells_x * g->cells_y * g->cells_z, 1);
  expect_every_atom_once_in_its_cell(*g, 50);
}

}  // namespace
}  // namespace atomreel
