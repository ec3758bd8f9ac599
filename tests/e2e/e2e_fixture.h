// What every end-to-end test does: copy a fixture into a fresh folder, write
// a control file, run the program headless with a key script and --record,
// and tell which frame each recorded picture shows by comparing it with the
// pictures of a plain run over the same file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/program_runner.h"
#include "support/temp_dir.h"

namespace atomreel::e2e {

struct ProgramRun {
  RunResult result;
  std::vector<Picture> pictures;
};

// The exit picture and any picture that shows no frame of the reference as
// it is (a help overlay, a turned view) count as this.
inline constexpr int no_plain_frame = -1;

class EndToEnd : public ::testing::Test {
 protected:
  // Copies tests/data/e2e/name into the folder.
  void use_fixture(const std::string& name) {
    std::filesystem::copy_file(std::filesystem::path(ATOMREEL_TEST_DATA) / "e2e" / name,
                               dir.path() / name,
                               std::filesystem::copy_options::overwrite_existing);
  }

  // One headless run in its own record folder. control: the text of run.ctl,
  // or "" for no control file.
  ProgramRun run(const std::string& coordinate, const std::string& control, const std::string& keys,
                 const std::string& stdin_text = "", std::vector<std::string> extra_args = {}) {
    const std::string record = "pictures-" + std::to_string(++runs_);
    std::vector<std::string> args = {"--headless", "--keys", keys, "--record", record};
    args.insert(args.end(), extra_args.begin(), extra_args.end());
    if (!coordinate.empty()) args.push_back(coordinate);
    if (!control.empty()) {
      dir.write("run.ctl", control);
      args.push_back("run.ctl");
    }
    ProgramRun r;
    r.result = run_program(dir.path(), args, stdin_text);
    r.pictures = load_recording(dir.path() / record);
    return r;
  }

  // The pictures of every frame of a plain run: [0] the title screen, [k]
  // frame k, then the exit picture.
  std::vector<Picture> reference(const std::string& coordinate, int frames,
                                 const std::string& control = "") {
    const ProgramRun r = run(coordinate, control, "<idle:" + std::to_string(frames - 1) + ">");
    EXPECT_EQ(r.result.exit_status, 0) << r.result.err;
    EXPECT_EQ(r.pictures.size(), static_cast<std::size_t>(frames + 2));
    return r.pictures;
  }

  // For each picture, the index of the identical reference picture (0 title,
  // k frame k), or no_plain_frame.
  static std::vector<int> frames_shown(const std::vector<Picture>& pictures,
                                       const std::vector<Picture>& ref) {
    std::vector<int> shown;
    for (const Picture& p : pictures) {
      int found = no_plain_frame;
      for (std::size_t k = 0; k + 1 < ref.size() && found == no_plain_frame; ++k) {
        if (ref[k] == p) found = static_cast<int>(k);
      }
      shown.push_back(found);
    }
    return shown;
  }

  testing::TempDir dir;

 private:
  int runs_ = 0;
};

}  // namespace atomreel::e2e
