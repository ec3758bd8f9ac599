// The record numbers of the scratch file from the frames' atom counts, with
// a running sum kept every frames_per_checkpoint frames: stepping to frame
// 90,000,000 adds at most that many counts instead of all before it.
#include "input/frame_records.h"

namespace atomreel {
namespace {

// The atoms of frames first to last.
int64_t atoms_of_frames(const Frame& frame, int32_t first, int32_t last) {
  int64_t sum = 0;
  for (int32_t j = first; j <= last; ++j) sum += frame.frame_atom_counts(j);
  return sum;
}

int32_t block_of(int32_t f) { return (f - 1) / frames_per_checkpoint + 1; }
int32_t first_frame_of_block(int32_t b) { return (b - 1) * frames_per_checkpoint + 1; }

}  // namespace

void store_frame_atom_count(Frame& frame, int32_t f, int32_t n) {
  frame.frame_atom_counts(f) = n;
  const int32_t b = block_of(f);
  if (f != first_frame_of_block(b)) return;
  frame.frame_atoms_before(b) =
      b == 1 ? 0
             : frame.frame_atoms_before(b - 1) +
                   atoms_of_frames(frame, first_frame_of_block(b - 1), f - 1);
}

int64_t first_scratch_record(const Frame& frame, int32_t f, int32_t title_records) {
  const int32_t b = block_of(f);
  const int64_t atoms =
      frame.frame_atoms_before(b) + atoms_of_frames(frame, first_frame_of_block(b), f - 1);
  return 1 + atoms + int64_t{f - 1} * title_records;
}

}  // namespace atomreel
