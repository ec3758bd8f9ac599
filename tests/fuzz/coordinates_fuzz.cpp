// Fuzzes every coordinate layout through the pre-read, the passes and frame
// stepping. The first byte chooses the layout (INPUTFORMAT), the next two the
// reading options and whether the frames are drawn (see reader_run.h); the
// rest is the coordinate file.
#include <cstddef>
#include <cstdint>

#include "fuzz/reader_run.h"

namespace {

constexpr int32_t formats[] = {0, 1, 2, 3, 4, 9, 10, 11, 21, 22};
static_assert(std::size(formats) == 10);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  atomreel::fuzz::ByteTaker in{data, size};
  atomreel::fuzz::ReaderOptions o;
  o.format = formats[in.take() % std::size(formats)];
  o.flags = in.take();
  o.extra = in.take();
  atomreel::fuzz::run_reader(o, in.rest());
  return 0;
}
