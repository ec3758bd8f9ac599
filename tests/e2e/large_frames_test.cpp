// Frames past the default capacity, end to end: a water box of 20,000 atoms
// in three frames, read with --max-atoms 20000, stepped through with F and B
// from the scratch file and snapshotted with P; and the same system in the
// high-resolution display modes, headless and in their snapshots; and
// capacities the machine cannot hold. Every snapshot must render in
// Ghostscript.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_fixture.h"
#include "output/output_fixture.h"
#include "support/png_read.h"
#include "support/water_box.h"

namespace atomreel::e2e {
namespace {

constexpr int atoms = 20000;
constexpr int exit_picture = no_plain_frame;

class LargeFrames : public EndToEnd {
 protected:
  void SetUp() override { dir.write("box.dat", testing::water_box(atoms, 3)); }

  // Every snapshot in the folder renders.
  void expect_snapshots_render(int expected) {
    int rendered = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("atomreel.ps", 0) != 0) continue;
      SCOPED_TRACE(name);
      const GhostscriptRun run = render_snapshot(entry.path().string(), dir.file(name + ".png"));
      EXPECT_TRUE(run.ok) << run.log;
      const testing::PngPicture page = testing::read_png(dir.file(name + ".png"));
      EXPECT_TRUE(page.ok);
      EXPECT_GT(page.width, 100u);
      ++rendered;
    }
    EXPECT_EQ(rendered, expected);
  }

  const std::vector<std::string> capacity = {"--max-atoms", std::to_string(atoms)};
};

TEST_F(LargeFrames, TwentyThousandAtomsAreReadSteppedAndSnapshotted) {
  const ProgramRun ref = run("box.dat", "", "<idle:2>", "", capacity);
  ASSERT_EQ(ref.result.exit_status, 0) << ref.result.err;
  ASSERT_EQ(ref.pictures.size(), 5u);  // the title, three frames, the exit picture
  EXPECT_NE(ref.pictures[1], ref.pictures[2]);
  EXPECT_NE(ref.pictures[2], ref.pictures[3]);
  // F, F, B from frame 1, then the snapshot of frame 2, which shows no
  // picture of its own.
  const ProgramRun r = run("box.dat", "", "FFBP<Esc>", "", capacity);
  EXPECT_EQ(r.result.exit_status, 0) << r.result.err;
  EXPECT_EQ(r.result.err, "");
  EXPECT_EQ(frames_shown(r.pictures, ref.pictures),
            (std::vector<int>{0, 1, 2, 3, 2, exit_picture}));
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "atomreel.dac"), 3u * atoms * 16u);
  EXPECT_NE(r.result.out.find("atomreel.ps1"), std::string::npos) << r.result.out;
  expect_snapshots_render(1);
}

TEST_F(LargeFrames, WithoutTheOptionTheFrameIsRefusedNamingIt) {
  const RunResult r = run_program(dir.path(), {"--headless", "--keys", "<Esc>", "box.dat"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.err,
            "atomreel: input error in box.dat, line 2: frame 1: 20000 atoms do not fit in a "
            "frame (max 1600); --max-atoms raises the limit\n");
  EXPECT_NE(r.out.find(" Input error: Too many atoms (max 1600); --max-atoms raises the limit\n"),
            std::string::npos);
}

TEST_F(LargeFrames, TablesTheMachineCannotHoldAreRefusedInOneLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
  // 256 MiB of address space, far less than the tables of a million atoms
  // and a hundred million frames: one line, exit status 1, no crash.
  const std::string command = "cd '" + dir.path().string() + "' && ulimit -v 262144 && '" +
                              ATOMREEL_BINARY +
                              "' --headless --max-atoms 1000000 --max-frames 100000000 box.dat "
                              ">out.txt 2>err.txt";
  const int status = std::system(("sh -c \"" + command + "\"").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(read_file(dir.path() / "err.txt"),
            "atomreel: not enough memory for the tables of 1000000 atoms and 100000000 frames "
            "(--max-atoms, --max-frames)\n");
}

TEST_F(LargeFrames, HighResolutionModesShowAndSnapshotTheWholeBox) {
  struct Case {
    int mode, width, height;
  };
  const Case cases[] = {{258, 800, 600}, {260, 1024, 768}, {262, 1280, 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::string control = "&CNTRL INMODE=" + std::to_string(c.mode) + " /\n";
    const ProgramRun ref = run("box.dat", control, "<idle:2>", "", capacity);
    ASSERT_EQ(ref.result.exit_status, 0) << ref.result.err;
    ASSERT_EQ(ref.pictures.size(), 5u);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(ref.pictures[std::size_t(k)].width, c.width);
      EXPECT_EQ(ref.pictures[std::size_t(k)].height, c.height);
      // Background, discs in two element colours, their rims and
      // highlights, bonds: far more than a blank or half-drawn page.
      EXPECT_GE(ref.pictures[std::size_t(k)].colour_count(), 4);
    }
    EXPECT_NE(ref.pictures[1], ref.pictures[3]);
    const ProgramRun r = run("box.dat", control, "BP<Esc>", "", capacity);
    EXPECT_EQ(r.result.exit_status, 0) << r.result.err;
    EXPECT_EQ(frames_shown(r.pictures, ref.pictures), (std::vector<int>{0, 1, 3, exit_picture}));
  }
  expect_snapshots_render(3);
}

}  // namespace
}  // namespace atomreel::e2e
