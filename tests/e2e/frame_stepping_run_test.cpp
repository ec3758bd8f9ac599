// Stepping through the frames with F, B and the paging keys, read back from
// the scratch file: the pictures must be those of the frames stepped to, with
// the wrap-around at both ends, and NSHOW respected.
#include <gtest/gtest.h>

#include "e2e/e2e_fixture.h"

namespace atomreel::e2e {
namespace {

constexpr int exit_picture = no_plain_frame;

struct Case {
  const char* name;
  std::string control;
  std::string keys;
  std::vector<int> shown;
};

class FrameSteppingRun : public EndToEnd {
 protected:
  void check(const std::string& file, int frames, const Case& c) {
    SCOPED_TRACE(c.name);
    const std::vector<Picture> ref = reference(file, frames);
    const ProgramRun r = run(file, c.control, c.keys);
    EXPECT_EQ(r.result.exit_status, 0) << r.result.err;
    EXPECT_EQ(frames_shown(r.pictures, ref), c.shown);
  }
};

TEST_F(FrameSteppingRun, ForwardAndBackwardWrapAround) {
  use_fixture("frames4.dat");
  const Case cases[] = {
      // From frame 1: forward to the last and round to frame 1, back round
      // to the last; N lets the animation go on after the frame stepping
      // began at.
      {"F four times, B twice, N", "", "FFFFBBN", {0, 1, 2, 3, 4, 1, 4, 3, 2, exit_picture}},
      {"B from frame 1 shows the last", "", "B<Space><idle:2>", {0, 1, 4, 2, 3, 4, exit_picture}},
      {"paging keys and Home", "", "<PgDn><PgUp><Home>", {0, 1, 2, 1, 2, exit_picture}},
      // Without the scratch file F only holds the picture.
      {"no scratch file",
       "&CNTRL IUSEDIRECT=0 /\n",
       "F<Space><idle:2>",
       {0, 1, 2, 3, 4, exit_picture}},
  };
  for (const Case& c : cases) check("frames4.dat", 4, c);
  // Four frames of four atoms: sixteen 16-byte records.
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "atomreel.dac"), 256u);
}

TEST_F(FrameSteppingRun, NshowTwoStepsOverTheFramesNotShown) {
  use_fixture("frames6.dat");
  // Frames 2, 4, 6 are shown; stepping forward from 2 reads 3 and shows 4.
  check("frames6.dat", 6,
        {"NSHOW 2", "&CNTRL NSHOW=2 /\n", "FFFBN", {0, 2, 4, 6, 2, 6, 4, exit_picture}});
}

}  // namespace
}  // namespace atomreel::e2e
