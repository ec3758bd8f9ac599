// The reach of a frame's bonds and the cell grid behind the bond search: the
// reach follows the elements of the frame itself, the cells stay within their
// budget however far the atoms are spread, and every atom is where it belongs.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "input/frame.h"
#include "input/settings.h"
#include "model/bond_grid.h"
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
    for (int i = 0; i < n; ++i) atoms.push_back({along(random), along(random), along(random), element});
    load(atoms);
  }
  // Members of all cells, in cell order; every cell ascending.
  void expect_every_atom_once_in_its_cell(const BondGrid& g, int placed) {
    const int cells = g.cells_x * g.cells_y * g.cells_z;
    ASSERT_LE(cells, BondGrid::max_cells);
    EXPECT_EQ(g.cell_start[static_cast<std::size_t>(cells)], placed);
    for (int c = 0; c < cells; ++c) {
      for (int k = g.cell_start[std::size_t(c)]; k < g.cell_start[std::size_t(c + 1)]; ++k) {
        const int32_t i = g.member_atom[std::size_t(k)];
        const CellPlace p = g.atom_cell[std::size_t(i - 1)];
        EXPECT_EQ(g.cell_index(p.x, p.y, p.z), c) << "atom " << i;
        if (k > g.cell_start[std::size_t(c)]) {
          EXPECT_LT(g.member_atom[std::size_t(k - 1)], i);
        }
      }
    }
  }

  std::unique_ptr<Settings> s = std::make_unique<Settings>();
  std::unique_ptr<Frame> f = std::make_unique<Frame>();
  std::unique_ptr<BondGrid> g = std::make_unique<BondGrid>();
  std::unique_ptr<BondList> b = std::make_unique<BondList>();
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
    EXPECT_FLOAT_EQ(frame_bond_reach(*s, *f, f->atom_count), c.reach);
  }
  load({{0, 0, 0, 6}, {0, 0, 0, 8}});
  s->FLEX = inf;
  EXPECT_EQ(frame_bond_reach(*s, *f, 2), inf);
  s->FLEX = nan;  // no covalent bond can pass a NaN test: nothing bonds
  EXPECT_EQ(frame_bond_reach(*s, *f, 2), 0.0f);
}

TEST_F(BondGridTest, StreamFrameElementsBondBeyondThePreReadSearchDistance) {
  // The pre-read saw only hydrogen (search distance 1.0); a later frame holds
  // two potassium atoms 3.5 apart side by side: 2 + 2 + 0.2 > 3.5.
  b->bond_search_distance = 1.0f;
  load({{0, 0, 0, 1}, {10, 0, 0, 19}, {13.5f, 0, 0, 19}, {20, 0, 0, 1}});
  find_bonds(*s, *f, 1, *b);
  ASSERT_EQ(b->bond_count(2), 1);
  EXPECT_EQ(b->bond_partner(2, 1), 3);
  EXPECT_EQ(b->bond_count(1) + b->bond_count(3) + b->bond_count(4), 0);
}

TEST_F(BondGridTest, LiquidGetsCellsAsWideAsTheReach) {
  load_cloud(max_atoms, 25.0f, 8);
  build_bond_grid(*f, max_atoms, 2.2f, *g);
  EXPECT_EQ(g->cells_x, 12);  // 25 / (2.2 * 1.001), and one more
  EXPECT_EQ(g->cells_y, 12);
  EXPECT_EQ(g->cells_z, 12);
  expect_every_atom_once_in_its_cell(*g, max_atoms);
}

TEST_F(BondGridTest, FarSpreadAtomsStayWithinTheCellBudget) {
  load_cloud(200, 30.0f, 8);
  f->atom_x(1) = -3e38f;
  f->atom_y(2) = 3e38f;
  f->atom_z(3) = 1e30f;
  build_bond_grid(*f, 200, 1e-30f, *g);
  expect_every_atom_once_in_its_cell(*g, 200);
}

TEST_F(BondGridTest, AtomsWithoutAFinitePlaceStayOut) {
  load_cloud(50, 10.0f, 6);
  f->atom_x(4) = nan;
  f->atom_y(9) = inf;
  f->atom_z(50) = -inf;
  build_bond_grid(*f, 50, 1.8f, *g);
  expect_every_atom_once_in_its_cell(*g, 47);
  for (int i : {4, 9, 50}) EXPECT_EQ(g->atom_cell[std::size_t(i - 1)].x, -1) << i;
}

TEST_F(BondGridTest, InfiniteReachPutsEveryAtomInOneCell) {
  load_cloud(50, 10.0f, 6);
  f->atom_x(4) = nan;
  build_bond_grid(*f, 50, inf, *g);
  EXPECT_EQ(g->cells_x * g->cells_y * g->cells_z, 1);
  expect_every_atom_once_in_its_cell(*g, 50);
}

}  // namespace
}  // namespace atomreel
