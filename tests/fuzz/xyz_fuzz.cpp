// Fuzzes the standard XYZ reader (INPUTFORMAT 22): count lines, comment lines
// (the cell with IUNIT 5), symbol lines and the frame count before every
// pass. The first two bytes are the reading options (reader_run.h); the rest
// is the XYZ file.
#include <cstddef>
#include <cstdint>

#include "fuzz/reader_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  atomreel::fuzz::ByteTaker in{data, size};
  atomreel::fuzz::ReaderOptions o;
  o.format = 22;
  o.flags = in.take();
  o.extra = in.take();
  atomreel::fuzz::run_reader(o, in.rest());
  return 0;
}
