// Fuzzes the quantum-chemistry output reader (INPUTFORMAT 21): the search for
// orientation blocks, the frame count before every pass and the fixed-column
// atom lines. The first two bytes are the reading options (reader_run.h); the
// rest is the program output.
#include <cstddef>
#include <cstdint>

#include "fuzz/reader_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  atomreel::fuzz::ByteTaker in{data, size};
  atomreel::fuzz::ReaderOptions o;
  o.format = 21;
  o.flags = in.take();
  o.extra = in.take();
  atomreel::fuzz::run_reader(o, in.rest());
  return 0;
}
