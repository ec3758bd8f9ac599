// The key journal end to end: a run's keys written with --journal and played
// back with --keys @JOURNAL give the same pictures, file for file, byte for
// byte, through idles, step runs, continuous rotation, frame stepping and
// the snapshot and dump keys.
#include <gtest/gtest.h>

#include "e2e/e2e_fixture.h"

namespace atomreel::e2e {
namespace {

class Journal : public EndToEnd {
 protected:
  void SetUp() override { use_fixture("frames10.dat"); }

  // The files of a --record folder, in the order shown.
  std::vector<std::string> recorded_bytes(const std::string& folder) {
    std::vector<std::filesystem::path> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / folder)) {
      names.push_back(e.path());
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> bytes;
    for (const auto& n : names) bytes.push_back(read_file(n));
    return bytes;
  }

  // file "" reads the frames from standard input.
  RunResult record(const std::string& keys, const std::string& folder,
                   std::vector<std::string> more = {}, const std::string& file = "frames10.dat",
                   const std::string& stdin_text = "") {
    std::vector<std::string> args = {"--headless", "--keys", keys, "--record", folder};
    args.insert(args.end(), more.begin(), more.end());
    if (!file.empty()) args.push_back(file);
    return run_program(dir.path(), args, stdin_text);
  }

  // Records the session through the journal, replays the journal, and
  // compares; returns the journal.
  std::string check_replay(const std::string& keys, const std::string& file = "frames10.dat",
                           const std::string& stdin_text = "") {
    const RunResult first = record(keys, "first", {"--journal", "session.keys"}, file, stdin_text);
    EXPECT_EQ(first.exit_status, 0) << first.err;
    const std::string journal = read_file(dir.path() / "session.keys");
    const RunResult replay = record("@session.keys", "replay", {}, file, stdin_text);
    EXPECT_EQ(replay.exit_status, 0) << replay.err;
    const std::vector<std::string> a = recorded_bytes("first");
    const std::vector<std::string> b = recorded_bytes("replay");
    EXPECT_GE(a.size(), 5u);
    EXPECT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
      EXPECT_TRUE(a[i] == b[i]) << "picture " << i + 1 << " differs";
    }
    return journal;
  }
};

TEST_F(Journal, AReplayedJournalShowsTheSamePicturesByteForByte) {
  // Idles (one cut short by the wait at the last frame), a step run with a
  // step-size key and Ctrl moves, continuous rotation held for some
  // pictures and frozen, frames stepped both ways and left, a key with no
  // name, the snapshot and the dump; the script runs out into Esc.
  const std::string keys =
      "<idle:3><Right><Right>]<C-Left><Space><idle:40>"
      "R<Up><idle:12><Up><Space>"
      "FF<PgDn>B<PgUp><Home><idle:2><code:9>XP<idle:1>W";
  const std::string journal = check_replay(keys);
  EXPECT_NE(journal, keys);
  EXPECT_NE(journal.find("<idle:12>"), std::string::npos) << journal;
  EXPECT_NE(journal.find("<code:9>"), std::string::npos) << journal;
  EXPECT_EQ(journal.substr(journal.size() - 6), "<Esc>\n") << journal;
  // Both runs wrote their snapshot and dump.
  for (const char* f : {"atomreel.ps1", "atomreel.ps2", "atomreel.out", "atomreel.ou2"}) {
    EXPECT_TRUE(std::filesystem::exists(dir.path() / f)) << f;
  }
}

TEST_F(Journal, TheIdleBeforeARunEndsWithoutAKeyIsKept) {
  // Frames from standard input, one block after another, never waiting: the
  // run ends with the stream after polls that found no key, and the replay
  // must poll as often before it.
  dir.write("atomreel.ctl", "&CNTRL IREADSTDINP=1, IFOREVER=1 /\n");
  const std::string all = read_file(dir.path() / "frames10.dat");
  const std::size_t frame_start = all.find('\n') + 1;
  std::size_t frame_end = frame_start;
  for (int line = 0; line < 5; ++line) frame_end = all.find('\n', frame_end) + 1;
  const std::string block = "1\n" + all.substr(frame_start, frame_end - frame_start);
  const std::string journal = check_replay("<idle:50>", "", block + block + block);
  EXPECT_EQ(journal, "<idle:3>\n");
}

TEST_F(Journal, AJournalThatCannotBeWrittenStopsTheRunBeforeItStarts) {
  const RunResult r = record("<Esc>", "none", {"--journal", "no-such-folder/session.keys"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.err,
            "atomreel: cannot write the key journal no-such-folder/session.keys: No such file or "
            "directory\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "atomreel.dac"));
}

}  // namespace
}  // namespace atomreel::e2e
