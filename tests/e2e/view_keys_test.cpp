// Keys that change the view, seen in the pictures: the quarter turn, undo of
// a starting view, continuous rotation, Esc inside a step run, labels and
// numbers, the help overlay, and virtual reality mode with its clipping.
#include <gtest/gtest.h>

#include "e2e/e2e_fixture.h"

namespace atomreel::e2e {
namespace {

constexpr int exit_picture = no_plain_frame;
constexpr int changed = no_plain_frame;

// Text over an otherwise unchanged picture ("Exiting ...", the virtual
// reality notice) touches at most a few hundred pixels.
constexpr long text_pixels = 1500;

class ViewKeys : public EndToEnd {
 protected:
  void SetUp() override { use_fixture("frames4.dat"); }
};

TEST_F(ViewKeys, XMakesOneQuarterTurnLikeAStartingViewOfNinetyDegrees) {
  const ProgramRun turned = run("frames4.dat", "", "X<Space><idle:2>");
  const ProgramRun start_view = run("frames4.dat", "&CNTRL XROTATE=90 /\n", "<idle:3>");
  ASSERT_EQ(turned.result.exit_status, 0) << turned.result.err;
  ASSERT_EQ(turned.pictures.size(), 7u);
  ASSERT_EQ(start_view.pictures.size(), 6u);
  EXPECT_NE(turned.pictures[2], turned.pictures[1]);
  // The turned frame 1, and every frame read after it, as the 90-degree start.
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(turned.pictures[static_cast<std::size_t>(k + 1)],
              start_view.pictures[static_cast<std::size_t>(k)])
        << k;
  }
}

TEST_F(ViewKeys, UUndoesAStartingView) {
  const std::vector<Picture> plain = reference("frames4.dat", 4);
  const ProgramRun r = run("frames4.dat", "&CNTRL XROTATE=90 /\n", "U<idle:2>");
  EXPECT_EQ(r.result.exit_status, 0) << r.result.err;
  // Frame 1 in the starting view; U returns at once without a redraw; the
  // frames read afterwards are in the orientation of the file.
  EXPECT_EQ(frames_shown(r.pictures, plain), (std::vector<int>{0, changed, 2, 3, 4, exit_picture}));
}

TEST_F(ViewKeys, ContinuousRotationTurnsUntilTheHeldKeyAndEscEndsIt) {
  // R, then Left: the picture turns on every empty poll; Left again freezes
  // it; Esc inside the run ends the program with the exit picture.
  const ProgramRun r = run("frames4.dat", "", "R<Left><idle:3><Left><idle:2><Esc>");
  EXPECT_EQ(r.result.exit_status, 0) << r.result.err;
  const auto& p = r.pictures;
  ASSERT_EQ(p.size(), 10u);  // title, frame 1, four turns, three frozen, exit
  for (std::size_t i = 2; i <= 5; ++i) EXPECT_NE(p[i], p[i - 1]) << i;
  for (std::size_t i = 6; i <= 8; ++i) EXPECT_EQ(p[i], p[5]) << i;
  EXPECT_NE(p[9], p[8]);
  EXPECT_LT(p[9].differing_pixels(p[8]), text_pixels);
}

TEST_F(ViewKeys, EscInsideAStepRunShowsTheExitPictureAndEnds) {
  const ProgramRun r = run("frames4.dat", "", "<Right><Right><Esc><Space><idle:5>");
  EXPECT_EQ(r.result.exit_status, 0) << r.result.err;
  ASSERT_EQ(r.pictures.size(), 5u);  // title, frame 1, two turns, exit
  EXPECT_NE(r.pictures[2], r.pictures[1]);
  EXPECT_NE(r.pictures[3], r.pictures[2]);
  EXPECT_GT(r.pictures[4].differing_pixels(r.pictures[3]), 0);
  EXPECT_LT(r.pictures[4].differing_pixels(r.pictures[3]), text_pixels);
  EXPECT_TRUE(r.result.err.empty()) << r.result.err;
}

TEST_F(ViewKeys, LabelsNumbersAndHelpShowOnTheirPicture) {
  const std::vector<Picture> plain = reference("frames4.dat", 4);
  struct Case {
    const char* name;
    std::string keys;
    std::vector<int> shown;
  };
  const Case cases[] = {
      // # shows numbers on this picture only, although labels are off.
      {"numbers", "#<Space><idle:2>", {0, 1, changed, 2, 3, 4, exit_picture}},
      {"help", "M<Space><idle:2>", {0, 1, changed, 2, 3, 4, exit_picture}},
      {"help with ?", "?<Space><idle:2>", {0, 1, changed, 2, 3, 4, exit_picture}},
      // T turns labels on for every picture from now on.
      {"labels", "T<Space><idle:2>", {0, 1, changed, changed, changed, changed, exit_picture}},
  };
  std::vector<Picture> key_pictures;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun r = run("frames4.dat", "", c.keys);
    EXPECT_EQ(r.result.exit_status, 0) << r.result.err;
    EXPECT_EQ(frames_shown(r.pictures, plain), c.shown);
    if (r.pictures.size() > 2) key_pictures.push_back(r.pictures[2]);
  }
  ASSERT_EQ(key_pictures.size(), 4u);
  EXPECT_NE(key_pictures[0], key_pictures[3]);  // numbers are not the symbols
  EXPECT_EQ(key_pictures[1], key_pictures[2]);  // M and ? show the same help
  EXPECT_NE(key_pictures[0], key_pictures[1]);
}

TEST_F(ViewKeys, VirtualRealityTwiceRestoresClip) {
  // V, eight steps toward the viewer, V again; compared with the same steps
  // in virtual reality mode set by the control file, where CLIP never changes.
  const std::string steps = "iiiiiiii";
  const ProgramRun toggled = run("frames4.dat", "", "V" + steps + "V<Space><idle:2>");
  const ProgramRun never = run("frames4.dat", "&CNTRL IVIRTUAL=1 /\n", steps + "<Space><idle:2>");
  ASSERT_EQ(toggled.result.exit_status, 0) << toggled.result.err;
  const auto& t = toggled.pictures;
  const auto& n = never.pictures;
  ASSERT_EQ(t.size(), 16u);  // title, f1, V on, 8 steps, V off, f2, f3, f4, exit
  ASSERT_EQ(n.size(), 14u);  // title, f1, 8 steps, f2, f3, f4, exit
  // The picture of V is still drawn with the old CLIP: only the notice differs.
  EXPECT_GT(t[2].differing_pixels(t[1]), 0);
  EXPECT_LT(t[2].differing_pixels(t[1]), text_pixels);
  // The steps after it are drawn with CLIP 0: atoms brought in front of the
  // fitted box disappear.
  EXPECT_NE(t[10], n[9]);
  // V again draws once more with CLIP 0, then CLIP is back: the same pictures
  // as the run that never changed it.
  EXPECT_LT(t[11].differing_pixels(t[10]), text_pixels);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(t[12 + k], n[10 + k]) << k;
}

}  // namespace
}  // namespace atomreel::e2e
