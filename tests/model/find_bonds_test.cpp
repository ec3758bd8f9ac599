// Bond lists: the covalent and typed tests with their strict limits, the pair
// order and the 16-entry cap, the depth cut, and bonds kept across frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "input/frame.h"
#include "model/bonds.h"
#include "settings/settings.h"

namespace atomreel {
namespace {

struct Atom {
  float x, y, z;
  int32_t element;
};

class FindBondsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_default_settings(*s);
    s->bond_type_width(1) = 0.038f;
    b->bond_search_distance = 2.2f;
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
  std::vector<int32_t> partners(int i) const {
    std::vector<int32_t> p;
    for (int k = 1; k <= b->bond_count(i); ++k) p.push_back(b->bond_partner(i, k));
    return p;
  }
  std::vector<int32_t> colours(int i) const {
    std::vector<int32_t> c;
    for (int k = 1; k <= b->bond_count(i); ++k) c.push_back(b->bond_colour(i, k));
    return c;
  }

  std::unique_ptr<Settings> s = std::make_unique<Settings>();
  std::unique_ptr<Frame> f = std::make_unique<Frame>();
  std::unique_ptr<BondList> b = std::make_unique<BondList>();
  std::unique_ptr<BondSearchScratch> w = std::make_unique<BondSearchScratch>();
};

using List = std::vector<int32_t>;

TEST_F(FindBondsTest, CovalentLimitIsStrict) {
  // 0.8 + 0.8 + 0.2 = 1.8 against the distance.
  struct Case {
    float d;
    int32_t count;
  };
  for (const Case& c : {Case{1.79f, 1}, Case{1.81f, 0}}) {
    SCOPED_TRACE(c.d);
    load({{0, 0, 0, 6}, {c.d, 0, 0, 6}});
    find_bonds(*s, *f, 1, *w, *b);
    EXPECT_EQ(b->bond_count(1), c.count);
    EXPECT_EQ(b->bond_count(2), 0);
  }
  load({{0, 0, 0, 6}, {1.5f, 0, 0, 6}});
  find_bonds(*s, *f, 1, *w, *b);
  EXPECT_EQ(b->bond_colour(1, 1), s->ICOVCOLOR);
  EXPECT_FLOAT_EQ(b->bond_width(1, 1), s->COVBONDWIDTH);
  EXPECT_FLOAT_EQ(b->bond_split(1, 1), 1.7f * 0.2f / 1.5f);  // RADVDW * RADSCALE / d
}

TEST_F(FindBondsTest, HydrogenBondWindowIsOpenAtBothEnds) {
  struct Case {
    float d;
    List colours;
  };
  const std::vector<Case> cases = {
      {1.0f, {0}},   // covalent: 0.4 + 0.8 + 0.2 = 1.4 > 1.0; no hydrogen bond
      {1.6f, {}},    // exactly the lower limit
      {1.8f, {15}},  // hydrogen bond only
      {2.2f, {}},    // exactly the upper limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    load({{0, 0, 0, 8}, {0, c.d, 0, 1}});
    find_bonds(*s, *f, 1, *w, *b);
    EXPECT_EQ(colours(1), c.colours);
  }
}

TEST_F(FindBondsTest, RowOfThreeIsListedOnceOrAtBothAtoms) {
  load({{0, 0, 0, 6}, {1.5f, 0, 0, 6}, {3, 0, 0, 6}});
  find_bonds(*s, *f, 1, *w, *b);
  EXPECT_EQ(partners(1), (List{2}));
  EXPECT_EQ(partners(2), (List{3}));
  EXPECT_EQ(partners(3), (List{}));
  s->KEEPBONDS = 1;
  find_bonds(*s, *f, 1, *w, *b);
  EXPECT_EQ(partners(1), (List{2}));
  EXPECT_EQ(partners(2), (List{1, 3}));
  EXPECT_EQ(partners(3), (List{2}));
}

TEST_F(FindBondsTest, CovalentExclusionWorksInEitherOrder) {
  s->NREMOVECOV = 1;
  s->NOCOV1(1) = 11;
  s->NOCOV2(1) = 8;
  for (int32_t first : {11, 8}) {
    SCOPED_TRACE(first);
    load({{0, 0, 0, first}, {1.0f, 0, 0, first == 11 ? 8 : 11}});
    find_bonds(*s, *f, 1, *w, *b);
    EXPECT_EQ(b->bond_count(1), 0);
  }
  // The typed test still runs for an excluded pair.
  s->BONDDONOR(2) = 11;
  s->BONDACCEPTOR(2) = 8;
  s->DISTBONDMIN(2) = 0.5f;
  s->DISTBONDMAX(2) = 1.5f;
  s->NBONDTYPES = 2;
  find_bonds(*s, *f, 1, *w, *b);
  EXPECT_EQ(colours(1), (List{5}));
}

TEST_F(FindBondsTest, EveryMatchingTypeAddsItsOwnEntryAfterTheCovalentOne) {
  // Nitrogen and oxygen: types with hydrogen skip a covalently bonded pair.
  s->NBONDTYPES = 3;
  s->BONDDONOR(1) = 7;  // N-O 0.5 .. 2.2, colour 15
  s->DISTBONDMIN(1) = 0.5f;
  s->BONDDONOR(3) = 8;  // O-N (reversed) 0.9 .. 1.1, colour 9
  s->BONDACCEPTOR(3) = 7;
  s->DISTBONDMIN(3) = 0.9f;
  s->DISTBONDMAX(3) = 1.1f;
  s->IBONDCOLOR(3) = 9;
  load({{0, 0, 0, 7}, {1.0f, 0, 0, 8}});
  find_bonds(*s, *f, 1, *w, *b);
  EXPECT_EQ(colours(1), (List{0, 15, 9}));
  EXPECT_EQ(partners(1), (List{2, 2, 2}));
}

// Ethanol's C-C-O-H with one hydrogen on the carbon next to the oxygen: that
// hydrogen is 1.09 from its carbon and 2.09 from the oxygen, within the
// hydrogen-bond window (1.6, 2.2) but bonded to the oxygen's own carbon.
std::vector<Atom> ethanol_part() {
  return {{-1.52f, 0, 0, 6},           // 1: the methyl carbon
          {0, 0, 0, 6},                // 2: the carbon bonded to the oxygen
          {1.43f, 0, 0, 8},            // 3: the oxygen
          {1.75f, 0.91f, 0, 1},        // 4: its hydrogen
          {-0.3969f, 1.0152f, 0, 1}};  // 5: a hydrogen on carbon 2
}

TEST_F(FindBondsTest, NoHydrogenBondBetweenAtomsJoinedCovalently) {
  struct Case {
    const char* what;
    std::vector<Atom> atoms;
    float flex;
    int32_t exclude1, exclude2;  // NOCOV1, NOCOV2 when not 0
    List hydrogen_bonded;        // atoms that get an entry of colour 15
  };
  const std::vector<Case> cases = {
      {"through a common carbon", ethanol_part(), 0.2f, 0, 0, {}},
      {"the common carbon excluded from bonding hydrogen", ethanol_part(), 0.2f, 6, 1, {3}},
      {"bonded to each other with a larger FLEX", {{0, 0, 0, 8}, {0, 1.8f, 0, 1}}, 0.7f, 0, 0, {}},
      {"two water molecules",
       {{0, 0, 0, 8}, {0.96f, 0, 0, 1}, {2.76f, 0, 0, 8}, {3.0f, 0.93f, 0, 1}},
       0.2f,
       0,
       0,
       {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s->FLEX = c.flex;
    s->NREMOVECOV = c.exclude1 != 0 ? 1 : 0;
    s->NOCOV1(1) = c.exclude1;
    s->NOCOV2(1) = c.exclude2;
    load(c.atoms);
    find_bonds(*s, *f, 1, *w, *b);
    List bonded;
    for (int i = 1; i <= f->atom_count; ++i) {
      for (int32_t colour : colours(i))
        if (colour == s->IBONDCOLOR(1)) bonded.push_back(i);
    }
    EXPECT_EQ(bonded, c.hydrogen_bonded);
  }
}

TEST_F(FindBondsTest, TypesWithoutHydrogenAndKeptBondsAreNotJudged) {
  // A nitrogen-oxygen type joins the ends of N-C-O; kept bonds carry what the
  // first frame found.
  s->BONDDONOR(2) = 7;
  s->BONDACCEPTOR(2) = 8;
  s->NBONDTYPES = 2;
  load({{-1.0f, 0.6f, 0, 7}, {0, 0, 0, 6}, {1.0f, 0.6f, 0, 8}});
  find_bonds(*s, *f, 1, *w, *b);
  EXPECT_EQ(partners(1), (List{2, 3}));
  EXPECT_EQ(colours(1), (List{0, 5}));
  s->KEEPBONDS = 1;
  load(ethanol_part());
  find_bonds(*s, *f, 1, *w, *b);
  EXPECT_EQ(colours(3), (List{0, 0})) << "the oxygen: its carbon and its hydrogen";
  EXPECT_EQ(partners(5), (List{2}));
  // Frame 2 carries the lists by atom number, whatever the atoms do now.
  f->atom_y(5) = 3.0f;
  find_bonds(*s, *f, 2, *w, *b);
  EXPECT_EQ(partners(5), (List{2}));
  EXPECT_EQ(colours(3), (List{0, 0}));
}

TEST_F(FindBondsTest, SixteenEntriesAtMostInPairOrder) {
  std::vector<Atom> atoms = {{0, 0, 0, 6}};
  for (int n = 0; n < 20; ++n) {
    const float a = static_cast<float>(n) * 0.31415927f;
    atoms.push_back({std::cos(a), std::sin(a), 0, 1});  // 1.0 from the carbon
  }
  load(atoms);
  find_bonds(*s, *f, 1, *w, *b);
  List first16;
  for (int j = 2; j <= 17; ++j) first16.push_back(j);
  EXPECT_EQ(partners(1), first16);
}

TEST_F(FindBondsTest, DepthCutComesFromTheElementsOfTheFrame) {
  // A search distance from a pre-read that saw no carbon is shorter than the
  // bond; the cut of the frame's own carbons (0.8 + 0.8 + 0.2) is not, so
  // the pair bonds whichever of the two lies deeper.
  b->bond_search_distance = 1.0f;
  load({{0, 0, 0, 6}, {0, 0, 1.2f, 6}});
  find_bonds(*s, *f, 1, *w, *b);
  EXPECT_EQ(partners(1), (List{2}));
  load({{0, 0, 1.2f, 6}, {0, 0, 0, 6}});
  find_bonds(*s, *f, 1, *w, *b);
  EXPECT_EQ(partners(1), (List{2}));
}

TEST_F(FindBondsTest, CellPointsAreNeverJoinedCovalently) {
  load({{0, 0, 0, 501}, {0.1f, 0, 0, 501}, {0, 0.1f, 0, 502}});
  find_bonds(*s, *f, 1, *w, *b);
  EXPECT_EQ(b->bond_count(1), 0);
  EXPECT_EQ(b->bond_count(2), 0);
}

TEST_F(FindBondsTest, AtomsAtOnePlaceGetNoEntry) {
  load({{0, 0, 0, 6}, {0, 0, 0, 6}, {1.5f, 0, 0, 6}});
  find_bonds(*s, *f, 1, *w, *b);
  EXPECT_EQ(partners(1), (List{3}));
  EXPECT_EQ(partners(2), (List{3}));
  for (int i = 1; i <= 2; ++i) EXPECT_TRUE(std::isfinite(b->bond_split(i, 1)));
}

TEST_F(FindBondsTest, KeptBondsFollowTheAtomsAcrossFrames) {
  s->KEEPBONDS = 1;
  load({{0, 0, 0, 6}, {1.5f, 0, 0, 6}, {3, 0, 0, 6}});
  find_bonds(*s, *f, 1, *w, *b);
  // Frame 2: the atoms moved 10 apart and the sort put them in reverse order.
  load({{20, 0, 0, 6}, {10, 0, 0, 6}, {0, 0, 0, 6}});
  for (int i = 1; i <= 3; ++i) f->atom_number(i) = 4 - i;
  find_bonds(*s, *f, 2, *w, *b);
  EXPECT_EQ(partners(3), (List{2}));     // number 1: (2)
  EXPECT_EQ(partners(2), (List{3, 1}));  // number 2: (1, 3)
  EXPECT_EQ(partners(1), (List{2}));     // number 3: (2)
  EXPECT_FLOAT_EQ(b->bond_split(3, 1), 1.7f * 0.2f / 10.0f);
  EXPECT_EQ(b->bond_colour(2, 2), s->ICOVCOLOR);
}

TEST_F(FindBondsTest, KeptPartnerMissingFromTheFrameIsDropped) {
  s->KEEPBONDS = 1;
  load({{0, 0, 0, 6}, {1.5f, 0, 0, 6}, {3, 0, 0, 6}});
  find_bonds(*s, *f, 1, *w, *b);
  load({{0, 0, 0, 6}, {1.5f, 0, 0, 6}});  // number 3 is gone
  find_bonds(*s, *f, 2, *w, *b);
  EXPECT_EQ(partners(1), (List{2}));
  EXPECT_EQ(partners(2), (List{1}));
}

TEST_F(FindBondsTest, KeptBondsAreFoundOnTheFirstFrameShownWhateverItsNumber) {
  // NSHOW = 2: frame 1 is never prepared, so frame 2 finds the bonds.
  s->KEEPBONDS = 1;
  load({{0, 0, 0, 6}, {1.5f, 0, 0, 6}});
  find_bonds(*s, *f, 2, *w, *b);
  EXPECT_EQ(partners(1), (List{2}));
  f->atom_x(2) = 7;  // frame 4: now too far apart, but kept
  find_bonds(*s, *f, 4, *w, *b);
  EXPECT_EQ(partners(1), (List{2}));
}

// stores_kept_bonds says beforehand what find_bonds then does: with
// KEEPBONDS = 1 a frame that finds its bonds afresh stores them as the kept
// ones, and any other leaves the kept ones as they are.
TEST_F(FindBondsTest, StoresKeptBondsTellsWhenAFrameStoresItsBonds) {
  struct Case {
    int32_t keep;
    bool kept_before;  // a frame stored its bonds before
    int frame_index;
    bool stores;
  };
  const Case cases[] = {
      {1, false, 1, true}, {1, false, 5, true}, {1, true, 1, true},
      {1, true, 5, false}, {0, false, 1, false}, {0, true, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("KEEPBONDS " + std::to_string(c.keep) + ", frame " +
                 std::to_string(c.frame_index) + (c.kept_before ? ", kept before" : ""));
    b = std::make_unique<BondList>();
    s->KEEPBONDS = 1;
    load({{0, 0, 0, 6}, {9, 0, 0, 6}});  // apart: no bond to keep
    if (c.kept_before) find_bonds(*s, *f, 1, *w, *b);
    s->KEEPBONDS = c.keep;
    load({{0, 0, 0, 6}, {1.5f, 0, 0, 6}});
    EXPECT_EQ(stores_kept_bonds(*s, c.frame_index, *b), c.stores);
    find_bonds(*s, *f, c.frame_index, *w, *b);
    EXPECT_EQ(b->kept_count(1), c.stores ? 1 : 0);
    EXPECT_EQ(b->kept_stored, c.stores || c.kept_before ? 1 : 0);
  }
}

}  // namespace
}  // namespace atomreel
