// The straightforward record number of a frame in the scratch file: one
// past all the records of the frames before it, summed one by one.
#pragma once

#include <cstdint>

#include "input/frame.h"

namespace atomreel::reference {

inline int64_t first_scratch_record(const Frame& frame, int32_t f, int32_t title_records) {
  int64_t r = 1;
  for (int32_t j = 1; j < f; ++j) r += int64_t{frame.frame_atom_counts(j)} + title_records;
  return r;
}

}  // namespace atomreel::reference
