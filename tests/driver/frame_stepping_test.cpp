// Where F and B step to, with and without NSHOW, including the wrap-around
// and the bounded backward search.
#include "driver/frame_stepping.h"

#include <gtest/gtest.h>

namespace atomreel {
namespace {

struct Case {
  const char* name;
  int32_t current;
  int32_t cycle;
  int32_t nshow;
  int32_t new_current;
  int32_t read;
};

TEST(FrameStepping, ForwardGoesToTheNextShownFrameAndWrapsOnlyTheFrameRead) {
  const Case cases[] = {
      {"next frame", 2, 4, 1, 3, 3},
      {"last frame to first", 4, 4, 1, 5, 1},
      {"beyond the end keeps counting", 5, 4, 1, 6, 2},
      {"NSHOW 2 from 2 shows 4", 2, 6, 2, 4, 4},
      {"NSHOW 2 from 6 wraps to 2", 6, 6, 2, 8, 2},
      {"NSHOW 3 over 10 from 9", 9, 10, 3, 12, 2},
      {"NSHOW 0 acts as 1", 1, 3, 0, 2, 2},
      {"single frame", 1, 1, 1, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FrameStepTarget t = forward_target(c.current, c.cycle, c.nshow);
    EXPECT_EQ(t.current_frame, c.new_current);
    EXPECT_EQ(t.frame_to_read, c.read);
  }
}

TEST(FrameStepping, BackwardWrapsTheFrameNumberItself) {
  const Case cases[] = {
      {"previous frame", 3, 4, 1, 2, 2},
      {"first frame to last", 1, 4, 1, 4, 4},
      {"NSHOW 2 from 4 shows 2", 4, 6, 2, 2, 2},
      {"NSHOW 2 from 2 wraps to 6", 2, 6, 2, 6, 6},
      {"NSHOW 3 over 10 from 3 wraps to 9", 3, 10, 3, 9, 9},
      {"after forward steps past the end", 8, 6, 2, 6, 6},
      {"single frame stays", 1, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FrameStepTarget t = backward_target(c.current, c.cycle, c.nshow);
    EXPECT_EQ(t.current_frame, c.new_current);
    EXPECT_EQ(t.frame_to_read, c.read);
  }
}

TEST(FrameStepping, BackwardWithoutAnyShownFrameStaysAfterOneRound) {
  const Case cases[] = {
      {"3 frames, NSHOW 4, from the last frame", 3, 3, 4, 3, 3},
      {"3 frames, NSHOW 4, from frame 4 reached forward", 4, 3, 4, 4, 1},
      {"5 frames, NSHOW 7, from 2", 2, 5, 7, 2, 2},
      {"3 frames, NSHOW 4, from 8: 4 is still found", 8, 3, 4, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FrameStepTarget t = backward_target(c.current, c.cycle, c.nshow);
    EXPECT_EQ(t.current_frame, c.new_current);
    EXPECT_EQ(t.frame_to_read, c.read);
  }
}

TEST(FrameStepping, CycleIsThePassButNeverMoreThanTheScratchFileHolds) {
  RunState run;
  auto frame = std::make_unique<Frame>();
  run.pass_frame_count = 10;
  frame->preread_frame_count = 0;
  EXPECT_EQ(stepping_cycle(run, *frame), 10);
  frame->preread_frame_count = 10;
  EXPECT_EQ(stepping_cycle(run, *frame), 10);
  frame->preread_frame_count = 6;
  EXPECT_EQ(stepping_cycle(run, *frame), 6);
  run.pass_frame_count = 5;
  EXPECT_EQ(stepping_cycle(run, *frame), 5);
}

}  // namespace
}  // namespace atomreel
