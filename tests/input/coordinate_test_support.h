// The tables the coordinate readers work on, set up for a test: default
// settings, the console captured, a temporary output folder, the input given
// as text or as a file, and the driver's start of a pass (rewind, then the
// frame count).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "input/coordinates.h"
#include "input/frame.h"
#include "input/free_format.h"
#include "platform/units.h"
#include "settings/settings.h"
#include "settings/settings_registry.h"
#include "support/temp_dir.h"
#include "view/view_history.h"

namespace atomreel::testing {

// What a reader reads and fills, for frames of the capacities given.
struct ReaderTables {
  explicit ReaderTables(const Capacities& c = {}) : frame(c), history(c) {}

  Settings settings;
  Frame frame;
  Units units;
  ViewHistory history;

  StartingView starting_view() {
    return {history.rotation_history(1), history.translation_history(1)};
  }
};

class ReaderSession {
 public:
  explicit ReaderSession(const Capacities& capacities = {})
      : session_(std::make_unique<ReaderTables>(capacities)) {
    set_default_settings(session_->settings);
    reset_history_defaults(session_->history);
    session_->units.console_out = &console_;
    session_->units.output_folder = dir_.path().string();
    session_->settings.IUSEDIRECT = 0;  // tests that want the scratch file turn it on
  }

  ReaderTables* operator->() { return session_.get(); }
  Settings& settings() { return session_->settings; }
  Frame& frame() { return session_->frame; }
  std::string console() const { return console_.str(); }
  const TempDir& dir() const { return dir_; }

  // Set IREADSTDINP before calling: stream input reads the console's source.
  void input(std::string_view text) { coordinate_source(session_->settings, session_->units).open_text(text, "test.dat"); }
  // Written to a file, so that reopening and the file-based checks work.
  std::string input_file(std::string_view name, std::string_view text) {
    std::string path = dir_.write(name, text);
    EXPECT_TRUE(session_->units.coordinate.open_file(path));
    return path;
  }

  // What the driver does before every pass of file input; returns the count.
  int start_pass() {
    ReaderTables& s = *session_;
    EXPECT_TRUE(s.units.coordinate.rewind());
    if (s.settings.INPUTFORMAT <= 10) {
      ListRead read(s.units.coordinate);
      int32_t count = 0;
      read.read_or_throw(count);
      return count;
    }
    if (s.settings.INPUTFORMAT > 20) return count_frames();
    return 1;
  }

  // The pre-read; returns its frame count.
  int preread() { return preread_coordinates(session_->settings, session_->frame, session_->units); }
  // The scanned layouts' count before a pass.
  int count_frames() {
    return count_zmatrix_frames(session_->settings, session_->frame, session_->units);
  }
  // Frame f of the pass from the coordinate input, and from the scratch file.
  void read_frame_number(int f) {
    read_frame(session_->settings, session_->frame, session_->units, f);
  }
  void read_stored_frame(int f) {
    read_frame_direct(session_->settings, session_->frame, session_->units.scratch, f);
  }

 private:
  std::unique_ptr<ReaderTables> session_;
  std::ostringstream console_;
  TempDir dir_;
};

// The message of the InputError that fn raises ("" and a failure when none).
template <class Fn>
std::string input_error_of(Fn&& fn) {
  try {
    fn();
  } catch (const InputError& e) {
    return e.what();
  }
  ADD_FAILURE() << "no InputError was raised";
  return "";
}

}  // namespace atomreel::testing
