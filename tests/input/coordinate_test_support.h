// A Session set up for the coordinate readers: default settings, the console
// captured, a temporary output folder, the input given as text or as a file,
// and the driver's start of a pass (rewind, then the frame count).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "core/session.h"
#include "input/coordinates.h"
#include "input/free_format.h"
#include "input/settings.h"
#include "support/temp_dir.h"
#include "view/view_history.h"

namespace atomreel::testing {

class ReaderSession {
 public:
  ReaderSession() : session_(std::make_unique<Session>()) {
    set_default_settings(session_->settings);
    reset_history_defaults(session_->history);
    session_->units.console_out = &console_;
    session_->units.output_folder = dir_.path().string();
    session_->settings.IUSEDIRECT = 0;  // tests that want the scratch file turn it on
  }

  Session& operator*() { return *session_; }
  Session* operator->() { return session_.get(); }
  Settings& settings() { return session_->settings; }
  Frame& frame() { return session_->frame; }
  std::string console() const { return console_.str(); }
  const TempDir& dir() const { return dir_; }

  // Set IREADSTDINP before calling: stream input reads the console's source.
  void input(std::string_view text) { coordinate_source(*session_).open_text(text, "test.dat"); }
  // Written to a file, so that reopening and the file-based checks work.
  std::string input_file(std::string_view name, std::string_view text) {
    std::string path = dir_.write(name, text);
    EXPECT_TRUE(session_->units.coordinate.open_file(path));
    return path;
  }

  // What the driver does before every pass of file input; returns the count.
  int start_pass() {
    Session& s = *session_;
    EXPECT_TRUE(s.units.coordinate.rewind());
    if (s.settings.INPUTFORMAT <= 10) {
      ListRead read(s.units.coordinate);
      int32_t count = 0;
      read.read_or_throw(count);
      return count;
    }
    if (s.settings.INPUTFORMAT > 20) return count_zmatrix_frames(s);
    return 1;
  }

  void read_frame_number(int f) {
    session_->run.frame_index = f;
    read_frame(*session_);
  }

 private:
  std::unique_ptr<Session> session_;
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
