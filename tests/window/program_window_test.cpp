// The program in a real window under a virtual X display: arrow keys, P and
// Esc typed with xdotool turn the picture, write a snapshot and end the run,
// and the screenshot is the picture on view when Esc was typed; a scripted
// headless run with the same keys shows the same pictures; mouse drags and
// the wheel are journalled as their keys and replay headless to the same
// pictures, and the title names the frame on view; without a sound device
// the snapshots' tunes are silent and cost one line of explanation at most;
// a frame of 20,000 atoms in the largest display mode turns as headless.
// Skipped without Xvfb (or a display) and xdotool.
#ifdef ATOMREEL_HAVE_SDL

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_fixture.h"
#include "support/water_box.h"
#include "support/xvfb_server.h"

namespace atomreel::e2e {
namespace {

using namespace std::chrono_literals;

// First output line of a command built from fixed text and a window number.
std::string command_output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    if (std::fgets(buf, sizeof buf, p) != nullptr) out = buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

bool all_digits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool wait_for(const std::filesystem::path& file, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!std::filesystem::exists(file)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

class ProgramWindow : public EndToEnd {
 protected:
  void SetUp() override {
    if (!xvfb.usable()) GTEST_SKIP() << "no X display and no Xvfb";
    if (!testing::on_path("xdotool")) GTEST_SKIP() << "no xdotool";
    use_fixture("frames4.dat");
  }
  testing::XvfbServer xvfb;
};

TEST_F(ProgramWindow, ArrowKeysTurnPWritesASnapshotAndEscEnds) {
  // No sound from the test. In a sanitizer build the child inherits the
  // leak suppressions for the system libraries SDL loads (tests/lsan.supp).
  const Started started =
      start_program(dir.path(), {"--record", "window", "--screenshot", "last.png", "frames4.dat"},
                    "", {"SDL_AUDIODRIVER=dummy"});
  // Picture 5 is frame 4, the last of the pass: the program now waits for a key.
  ASSERT_TRUE(wait_for(dir.path() / "window" / "picture-000005.png", 20s));
  const std::string window =
      command_output("timeout 10 xdotool search --sync --name '^atomreel - frames4[.]dat'");
  ASSERT_TRUE(all_digits(window)) << window;
  command_output("xdotool windowfocus --sync " + window + " key --delay 150 Right Right p Escape");
  const RunResult result = finish_program(started, 30s);
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "atomreel.ps1"));

  const std::vector<Picture> shown = load_recording(dir.path() / "window");
  ASSERT_EQ(shown.size(), 8u);  // title, four frames, two turns, exit picture
  // The screenshot is the second turn, on view when Esc was typed.
  const Picture screenshot = load_picture(dir.path() / "last.png");
  EXPECT_EQ(screenshot, shown[6]);
  EXPECT_NE(shown[5], shown[4]);  // the first Right turned frame 4
  EXPECT_NE(shown[6], shown[5]);

  // The same keys from a script, headless: the same pictures.
  const ProgramRun scripted = run("frames4.dat", "", "<idle:3><Right><Right>p<Esc>");
  ASSERT_EQ(scripted.result.exit_status, 0) << scripted.result.err;
  ASSERT_EQ(scripted.pictures.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(scripted.pictures[i], shown[i]) << i;
}

// A journal without its idles and line breaks: the keys alone.
std::string keys_of_journal(const std::string& journal) {
  std::string keys;
  for (std::size_t i = 0; i < journal.size(); ++i) {
    if (journal.compare(i, 6, "<idle:") == 0) {
      i = journal.find('>', i);
      if (i == std::string::npos) break;
    } else if (journal[i] != '\n' && journal[i] != ' ') {
      keys += journal[i];
    }
  }
  return keys;
}

// The window's title once it is want (the title follows the frame on view,
// a little later when frames come fast).
bool title_becomes(const std::string& window, const std::string& want) {
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (command_output("xdotool getwindowname " + window) != want) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

TEST_F(ProgramWindow, DragsAndTheWheelAreJournalledAsKeysAndReplayHeadless) {
  const Started started = start_program(
      dir.path(),
      {"--scale", "1", "--journal", "session.keys", "--record", "window", "frames4.dat"}, "",
      {"SDL_AUDIODRIVER=dummy"});
  ASSERT_TRUE(wait_for(dir.path() / "window" / "picture-000005.png", 20s));
  const std::string window =
      command_output("timeout 10 xdotool search --sync --name '^atomreel - frames4[.]dat'");
  ASSERT_TRUE(all_digits(window)) << window;
  EXPECT_TRUE(title_becomes(window, "atomreel - frames4.dat - frame 4 of 4"))
      << command_output("xdotool getwindowname " + window);
  // At scale 1 a window pixel is a picture pixel: 20 to the right is four
  // 5-degree turns, 10 up two. Each gesture is let through (its pictures
  // shown) before the next, so none waits behind another.
  const auto picture = [&](int n) {
    char name[32];
    std::snprintf(name, sizeof name, "picture-%06d.png", n);
    return dir.path() / "window" / name;
  };
  command_output("xdotool mousemove --window " + window +
                 " 320 240 mousedown 1 sleep 0.1 mousemove_relative --sync 20 0 sleep 0.1"
                 " mousemove_relative --sync 0 -10 sleep 0.1 mouseup 1");
  ASSERT_TRUE(wait_for(picture(11), 20s));
  command_output("xdotool click 4 sleep 0.1 click 1");  // a notch; a click makes nothing
  ASSERT_TRUE(wait_for(picture(12), 20s));
  command_output(
      "xdotool mousedown 2 sleep 0.1 mousemove_relative --sync -- -10 0 sleep 0.1 mouseup 2");
  ASSERT_TRUE(wait_for(picture(14), 20s));
  // Full screen and back are no keys.
  command_output("xdotool windowfocus --sync " + window + " key --delay 150 F11 F11 Escape");
  const RunResult result = finish_program(started, 30s);
  ASSERT_EQ(result.exit_status, 0) << result.err;

  const std::string journal = read_file(dir.path() / "session.keys");
  EXPECT_EQ(keys_of_journal(journal), "<Right><Right><Right><Right><Up><Up>)++<Esc>") << journal;
  const std::vector<Picture> shown = load_recording(dir.path() / "window");
  ASSERT_EQ(shown.size(), 15u);  // title, four frames, seven steps, the exit picture
  const RunResult replay = run_program(
      dir.path(), {"--headless", "--keys", "@session.keys", "--record", "replayed", "frames4.dat"});
  ASSERT_EQ(replay.exit_status, 0) << replay.err;
  const std::vector<Picture> replayed = load_recording(dir.path() / "replayed");
  ASSERT_EQ(replayed.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(replayed[i], shown[i]) << i;
  EXPECT_NE(shown[13], shown[4]);  // the gestures changed the picture
}

// Lines of text, without the empty last one after a final newline.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(ProgramWindow, ASnapshotWithoutASoundDeviceSaysSoInOneLine) {
  // The sound library reads only this empty configuration, so it knows no
  // device, on a machine with a sound card as on one without.
  dir.write("no-sound.conf", "");
  const std::string config = (dir.path() / "no-sound.conf").string();
  const Started started = start_program(dir.path(), {"--keys", "PWP<Esc>", "frames4.dat"}, "",
                                        {"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=" + config});
  const RunResult result = finish_program(started, 30s);
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "atomreel.ps2"));  // both snapshots written
  const std::vector<std::string> lines = lines_of(result.err);
  ASSERT_LE(lines.size(), 1u) << result.err;
  if (!lines.empty()) {
    EXPECT_TRUE(lines[0].starts_with("atomreel: no sound")) << result.err;
  }
}

TEST_F(ProgramWindow, ALargeFrameInTheLargestModeTurnsInTheWindowAsHeadless) {
  // 20,000 atoms in display mode 262 (1280 x 1024): the window shows the
  // frames and the turn typed, and a scripted headless run with the same
  // keys shows the same pictures.
  dir.write("box.dat", testing::water_box(20000, 2));
  dir.write("m262.ctl", "&CNTRL INMODE=262 /\n");
  const Started started = start_program(dir.path(),
                                        {"--max-atoms", "20000", "--record", "window",
                                         "--screenshot", "last.png", "box.dat", "m262.ctl"},
                                        "", {"SDL_AUDIODRIVER=dummy"});
  // Picture 3 is frame 2, the last of the pass: the program now waits for a key.
  ASSERT_TRUE(wait_for(dir.path() / "window" / "picture-000003.png", 30s));
  const std::string window =
      command_output("timeout 10 xdotool search --sync --name '^atomreel - box[.]dat'");
  ASSERT_TRUE(all_digits(window)) << window;
  command_output("xdotool windowfocus --sync " + window + " key --delay 300 Right Escape");
  const RunResult result = finish_program(started, 30s);
  ASSERT_EQ(result.exit_status, 0) << result.err;
  const std::vector<Picture> shown = load_recording(dir.path() / "window");
  ASSERT_EQ(shown.size(), 5u);  // title, two frames, the turn, exit picture
  EXPECT_EQ(shown[3].width, 1280);
  EXPECT_EQ(shown[3].height, 1024);
  EXPECT_NE(shown[3], shown[2]);
  EXPECT_EQ(load_picture(dir.path() / "last.png"), shown[3]);
  const ProgramRun scripted =
      run("box.dat", "&CNTRL INMODE=262 /\n", "<idle:1><Right><Esc>", "", {"--max-atoms", "20000"});
  ASSERT_EQ(scripted.result.exit_status, 0) << scripted.result.err;
  ASSERT_EQ(scripted.pictures.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(scripted.pictures[i], shown[i]) << i;
}

}  // namespace
}  // namespace atomreel::e2e

#endif  // ATOMREEL_HAVE_SDL
