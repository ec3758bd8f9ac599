// Far-to-near order: the selection rule with its tie order, the perspective
// distance against plain z, and the cell-point shift.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input/frame.h"
#include "settings/settings.h"
#include "view/view_geometry.h"

namespace atomreel {
namespace {

struct Place {
  float x, y, z;
  int32_t element = 6;
};

class DepthSortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s->IDISPLAYCELL = 0;
    g.eye_distance_pixels = 100;
    v.screen_scale = 10;  // eye at z = zf + 100 / 10 = 10
    v.view_centre = {0, 0, 0};
  }
  void load(const std::vector<Place>& atoms) {
    f->atom_count = static_cast<int32_t>(atoms.size());
    for (int i = 1; i <= f->atom_count; ++i) {
      const Place& a = atoms[static_cast<std::size_t>(i - 1)];
      f->atom_x(i) = a.x;
      f->atom_y(i) = a.y;
      f->atom_z(i) = a.z;
      f->atom_element(i) = a.element;
      f->atom_number(i) = i;
      f->atom_label(i) = Label(std::string(1, static_cast<char>('A' + i - 1)));
    }
  }
  std::vector<int32_t> numbers() const {
    std::vector<int32_t> n;
    for (int i = 1; i <= f->atom_count; ++i) n.push_back(f->atom_number(i));
    return n;
  }

  std::unique_ptr<Settings> s = std::make_unique<Settings>();
  std::unique_ptr<Frame> f = std::make_unique<Frame>();
  std::unique_ptr<DepthSortScratch> w = std::make_unique<DepthSortScratch>();
  ScreenGeometry g;
  ViewValues v;
};

TEST_F(DepthSortTest, TiesComeOutInTheSelectionOrder) {
  // z = 1, 1, 0: the deepest (3) swaps with 1, then 2 and 1 tie and the first
  // of them (2) stays: third, second, first.
  for (int ipersp : {0, 1, 2}) {
    SCOPED_TRACE(ipersp);
    s->IPERSP = ipersp;
    load({{0, 0, 1}, {0, 0, 1}, {0, 0, 0}});
    depth_sort(*s, g, v, *f, *w);
    EXPECT_EQ(numbers(), (std::vector<int32_t>{3, 2, 1}));
  }
}

TEST_F(DepthSortTest, AllSixArraysTravelTogether) {
  s->IPERSP = 0;
  load({{1, 2, 5, 8}, {3, 4, 0, 1}});
  depth_sort(*s, g, v, *f, *w);
  EXPECT_EQ(f->atom_number(1), 2);
  EXPECT_EQ(f->atom_x(1), 3.0f);
  EXPECT_EQ(f->atom_y(1), 4.0f);
  EXPECT_EQ(f->atom_z(1), 0.0f);
  EXPECT_EQ(f->atom_element(1), 1);
  EXPECT_TRUE(same_text(f->atom_label(1), "B"));
  EXPECT_TRUE(same_text(f->atom_label(2), "A"));
  EXPECT_EQ(f->atom_element(2), 8);
}

TEST_F(DepthSortTest, PerspectiveSortsByDistanceFromTheEye) {
  // Eye at (0, 0, 10). Atom 1 on the axis at z 0: 100. Atom 2 off the axis at
  // (20, 0, 2): 400 + 64 = 464, farther although nearer in z.
  load({{0, 0, 0}, {20, 0, 2}});
  s->IPERSP = 1;
  depth_sort(*s, g, v, *f, *w);
  EXPECT_EQ(numbers(), (std::vector<int32_t>{2, 1}));
  load({{0, 0, 0}, {20, 0, 2}});
  s->IPERSP = 0;
  depth_sort(*s, g, v, *f, *w);
  EXPECT_EQ(numbers(), (std::vector<int32_t>{1, 2}));
}

TEST_F(DepthSortTest, ValuesPastTheThresholdsNeverCount) {
  struct Case {
    const char* name;
    int ipersp;
    std::vector<Place> atoms;
    std::vector<int32_t> order;
  };
  const std::vector<Case> cases = {
      {"z at 1e7 or more stays put", 0, {{0, 0, 3e7f}, {0, 0, 2e7f}}, {1, 2}},
      {"below 1e7 is taken", 0, {{0, 0, 3e7f}, {0, 0, 9e6f}}, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s->IPERSP = c.ipersp;
    load(c.atoms);
    depth_sort(*s, g, v, *f, *w);
    EXPECT_EQ(numbers(), c.order);
  }
}

TEST_F(DepthSortTest, CellPointsGoBehindAtomsAtEqualDepthOnEveryCall) {
  s->IPERSP = 0;
  s->IDISPLAYCELL = 1;
  load({{0, 0, 0, 6}, {1, 0, 0, 501}});
  depth_sort(*s, g, v, *f, *w);
  EXPECT_EQ(numbers(), (std::vector<int32_t>{2, 1}));
  EXPECT_FLOAT_EQ(f->atom_z(1), -0.00001f);
  depth_sort(*s, g, v, *f, *w);
  EXPECT_FLOAT_EQ(f->atom_z(1), -0.00002f);
  EXPECT_EQ(f->atom_z(2), 0.0f);

  s->IDISPLAYCELL = 0;
  load({{0, 0, 0, 6}, {1, 0, 0, 501}});
  depth_sort(*s, g, v, *f, *w);
  EXPECT_EQ(numbers(), (std::vector<int32_t>{1, 2}));
}

}  // namespace
}  // namespace atomreel
