// Where each frame starts in the scratch file: the running sums kept every
// 1024 frames against the plain sum over every frame before, on random atom
// counts, and record numbers far past what 32 bits hold.
#include "input/frame_records.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "support/reference_frame_records.h"

namespace atomreel {
namespace {

void store_all(Frame& frame, int32_t frames) {
  for (int32_t f = 1; f <= frames; ++f)
    store_frame_atom_count(frame, f, frame.frame_atom_counts(f));
}

TEST(FrameRecords, EveryFrameStartsWhereThePlainSumSays) {
  std::mt19937 random(20240705u);
  const auto pick = [&random](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  for (int round = 0; round < 20; ++round) {
    // Capacities on and off the block size; counts small, empty, or huge.
    const int32_t capacity = pick(1, 5000);
    const int32_t frames = pick(1, capacity);
    auto frame = std::make_unique<Frame>(Capacities{1, capacity});
    const int kind = pick(0, 2);
    for (int32_t f = 1; f <= frames; ++f) {
      frame->frame_atom_counts(f) = kind == 0   ? pick(0, 3)
                                    : kind == 1 ? pick(0, 2000)
                                                : pick(900000, 1000000);
    }
    store_all(*frame, frames);
    for (int32_t titles : {0, 1}) {
      for (int32_t f = 1; f <= frames; ++f) {
        ASSERT_EQ(first_scratch_record(*frame, f, titles),
                  reference::first_scratch_record(*frame, f, titles))
            << "round " << round << ", frame " << f << " of " << frames << ", titles " << titles;
      }
    }
  }
}

TEST(FrameRecords, RecordNumbersPastTwoToThe31stAreExact) {
  // 3000 frames of a million atoms each hold 3e9 records.
  auto frame = std::make_unique<Frame>(Capacities{1, 3000});
  for (int32_t f = 1; f <= 3000; ++f) frame->frame_atom_counts(f) = 1000000;
  store_all(*frame, 3000);
  struct Case {
    int32_t frame, titles;
    int64_t first;
  };
  const Case cases[] = {
      {1, 0, 1},
      {2148, 0, 2147000001},  // the first frame past 2^31 = 2147483648
      {2149, 0, 2148000001},
      {3000, 0, 2999000001},
      {3000, 1, 2999003000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    EXPECT_EQ(first_scratch_record(*frame, c.frame, c.titles), c.first);
  }
}

}  // namespace
}  // namespace atomreel
