// Finding where the last frame starts in the scratch file, the step F and B
// take before every read from it: the running sums kept every 1024 frames
// against the plain sum over every frame before, at 10^4, 10^6 and 10^8
// frames of 10 atoms (the last is --max-frames at its largest: 400 MB of
// atom counts).
#include <benchmark/benchmark.h>

#include <memory>

#include "input/frame_records.h"
#include "support/reference_frame_records.h"

namespace {

using RecordFunction = int64_t (*)(const atomreel::Frame&, int32_t, int32_t);

void BM_FirstScratchRecord(benchmark::State& state, RecordFunction first) {
  const auto frames = static_cast<int32_t>(state.range(0));
  auto frame = std::make_unique<atomreel::Frame>(atomreel::Capacities{1, frames});
  for (int32_t f = 1; f <= frames; ++f) atomreel::store_frame_atom_count(*frame, f, 10);
  for (auto _ : state) benchmark::DoNotOptimize(first(*frame, frames, 1));
}
BENCHMARK_CAPTURE(BM_FirstScratchRecord, checkpoints, atomreel::first_scratch_record)
    ->ArgName("frames")
    ->Arg(10000)
    ->Arg(1000000)
    ->Arg(100000000);
BENCHMARK_CAPTURE(BM_FirstScratchRecord, plain_sum, atomreel::reference::first_scratch_record)
    ->ArgName("frames")
    ->Arg(10000)
    ->Arg(1000000)
    ->Arg(100000000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
