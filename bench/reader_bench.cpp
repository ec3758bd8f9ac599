// The pre-read of a long trajectory: 2000 frames of 1600 atoms in layout 0
// (about 110 MB), written once to a temporary file. Measured with and
// without the scratch file, so the parsing and the record writing show apart.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "core/session.h"
#include "input/coordinates.h"
#include "input/settings.h"

namespace {

constexpr int bench_frames = 2000;
constexpr int bench_atoms = 1600;

// The trajectory file, removed when the benchmark program ends.
class TrajectoryFile {
 public:
  TrajectoryFile() {
    folder_ = (std::filesystem::temp_directory_path() / "atomreel-bench-XXXXXX").string();
    if (mkdtemp(folder_.data()) == nullptr) return;
    path_ = folder_ + "/trajectory.dat";
    std::FILE* out = std::fopen(path_.c_str(), "wb");
    if (out == nullptr) return;
    std::fprintf(out, "%d\n", bench_frames);
    for (int f = 0; f < bench_frames; ++f) {
      std::fprintf(out, "%d\n", bench_atoms);
      for (int i = 0; i < bench_atoms; ++i) {
        const double x = (i % 40) * 1.45 + f * 0.001, y = (i / 40) * 1.45, z = (i % 7) * 0.9;
        std::fprintf(out, "%12.6f%12.6f%12.6f%4d\n", x, y, z, i % 3 == 0 ? 8 : 1);
      }
    }
    bytes_ = std::ftell(out);
    std::fclose(out);
  }
  ~TrajectoryFile() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  const std::string& path() const { return path_; }
  const std::string& folder() const { return folder_; }
  long bytes() const { return bytes_; }

 private:
  std::string folder_;
  std::string path_;
  long bytes_ = 0;
};

const TrajectoryFile& trajectory() {
  static const TrajectoryFile file;
  return file;
}

void BM_PrereadLayout0(benchmark::State& state) {
  const TrajectoryFile& file = trajectory();
  auto session = std::make_unique<atomreel::Session>();
  std::ostringstream console;
  session->units.console_out = &console;
  session->units.output_folder = file.folder();
  for (auto _ : state) {
    state.PauseTiming();
    atomreel::set_default_settings(session->settings);
    session->settings.IUSEDIRECT = static_cast<int32_t>(state.range(0));
    if (!session->units.coordinate.open_file(file.path())) state.SkipWithError("no input file");
    state.ResumeTiming();
    atomreel::preread_coordinates(*session);
  }
  if (session->frame.preread_frame_count != bench_frames) state.SkipWithError("frames missing");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * file.bytes());
  state.counters["atoms/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * bench_frames * bench_atoms,
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrereadLayout0)->Arg(0)->Arg(1)->ArgName("IUSEDIRECT")->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
