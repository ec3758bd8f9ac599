// The command-line parser: accepted forms, file names, and usage errors.
#include "driver/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "core/errors.h"
#include "support/temp_dir.h"

namespace atomreel {
namespace {

TEST(CommandLine, NoArgumentsIsThePlainDialogue) {
  const CommandLine line = parse_command_line({});
  EXPECT_FALSE(line.headless);
  EXPECT_FALSE(line.have_keys);
  EXPECT_TRUE(line.record_dir.empty());
  EXPECT_TRUE(line.screenshot.empty());
  EXPECT_EQ(line.scale, 0);
  EXPECT_FALSE(line.help);
  EXPECT_FALSE(line.version);
  EXPECT_FALSE(line.have_coordinate);
  EXPECT_FALSE(line.have_control);
  EXPECT_TRUE(line.journal.empty());
  EXPECT_FALSE(line.terminal);
  EXPECT_TRUE(line.movie.empty());
  EXPECT_EQ(line.fps, 0);
  EXPECT_EQ(line.threads, 0);
  EXPECT_EQ(line.capacities.atoms, 1600);
  EXPECT_EQ(line.capacities.frames, 10000);
}

TEST(CommandLine, ThreadsChooseOneThreadOrFramesReadAhead) {
  struct Case {
    std::vector<std::string> args;
    int threads;
  };
  const Case cases[] = {
      {{"--threads", "1"}, 1},
      {{"--threads=2"}, 2},
      {{"--threads", "2", "--threads", "1"}, 1},
      {{"--headless", "--threads", "1", "a.dat"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    EXPECT_EQ(parse_command_line(c.args).threads, c.threads);
  }
}

TEST(CommandLine, CapacityOptionsSetTheTablesSizes) {
  struct Case {
    std::vector<std::string> args;
    int32_t atoms, frames;
  };
  const Case cases[] = {
      {{"--max-atoms", "20000"}, 20000, 10000},
      {{"--max-atoms=1600"}, 1600, 10000},
      {{"--max-atoms", "1000000"}, 1000000, 10000},
      {{"--max-frames", "100000000"}, 1600, 100000000},
      {{"--max-frames=10000", "--max-atoms=5000"}, 5000, 10000},
      {{"--max-atoms", "2000", "--max-atoms", "3000"}, 3000, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const CommandLine line = parse_command_line(c.args);
    EXPECT_EQ(line.capacities.atoms, c.atoms);
    EXPECT_EQ(line.capacities.frames, c.frames);
  }
}

TEST(CommandLine, SessionTerminalAndMovieOptions) {
  struct Case {
    std::vector<std::string> args;
    std::string journal;
    bool terminal;
    std::string movie;
    int fps;
  };
  const Case cases[] = {
      {{"--journal", "s.keys"}, "s.keys", false, "", 0},
      {{"--journal=s.keys"}, "s.keys", false, "", 0},
      {{"--terminal"}, "", true, "", 0},
      {{"--movie", "m.mp4"}, "", false, "m.mp4", 25},
      {{"--movie=m.webm", "--fps", "10"}, "", false, "m.webm", 10},
      {{"--fps=120", "--movie", "M.GIF"}, "", false, "M.GIF", 120},
      {{"--movie", "-odd.mp4"}, "", false, "-odd.mp4", 25},
      {{"--terminal", "--journal", "j", "--keys", "x"}, "j", true, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const CommandLine line = parse_command_line(c.args);
    EXPECT_EQ(line.journal, c.journal);
    EXPECT_EQ(line.terminal, c.terminal);
    EXPECT_EQ(line.movie, c.movie);
    EXPECT_EQ(line.fps, c.fps);
  }
}

TEST(CommandLine, AcceptsEveryOptionInBothForms) {
  struct Case {
    std::vector<std::string> args;
    bool headless;
    std::string keys;
    std::string record;
    std::string screenshot;
    int scale;
  };
  const Case cases[] = {
      {{"--headless"}, true, "", "", "", 0},
      {{"--keys", "<Esc>"}, false, "<Esc>", "", "", 0},
      {{"--keys=PW<Esc>"}, false, "PW<Esc>", "", "", 0},
      {{"--keys", "@script.txt"}, false, "@script.txt", "", "", 0},
      {{"--record", "pics"}, false, "", "pics", "", 0},
      {{"--record=pics"}, false, "", "pics", "", 0},
      {{"--screenshot", "last.png"}, false, "", "", "last.png", 0},
      {{"--scale", "2"}, false, "", "", "", 2},
      {{"--scale=16"}, false, "", "", "", 16},
      {{"--scale", "1", "--scale", "3"}, false, "", "", "", 3},
      {{"--headless", "--keys", "x", "--record", "d", "--screenshot", "s.png", "--scale", "4"},
       true,
       "x",
       "d",
       "s.png",
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const CommandLine line = parse_command_line(c.args);
    EXPECT_EQ(line.headless, c.headless);
    EXPECT_EQ(line.have_keys, !c.keys.empty());
    EXPECT_EQ(line.keys, c.keys);
    EXPECT_EQ(line.record_dir, c.record);
    EXPECT_EQ(line.screenshot, c.screenshot);
    EXPECT_EQ(line.scale, c.scale);
    EXPECT_FALSE(line.have_coordinate);
  }
}

TEST(CommandLine, FileNamesAnswerTheTwoQuestionsWherePlaced) {
  struct Case {
    std::vector<std::string> args;
    std::string coordinate;
    std::string control;  // "" = none
  };
  const Case cases[] = {
      {{"water.dat"}, "water.dat", ""},
      {{"water"}, "water", ""},
      {{"water.dat", "water.inp"}, "water.dat", "water.inp"},
      {{"--headless", "water.dat", "--keys", "<Esc>", "run.ctl"}, "water.dat", "run.ctl"},
      {{"--", "--odd-name.dat"}, "--odd-name.dat", ""},
      {{"-"}, "-", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coordinate);
    const CommandLine line = parse_command_line(c.args);
    EXPECT_TRUE(line.have_coordinate);
    EXPECT_EQ(line.coordinate, c.coordinate);
    EXPECT_EQ(line.have_control, !c.control.empty());
    EXPECT_EQ(line.control, c.control);
  }
}

TEST(CommandLine, ModeNamesTheNormalModeToAnimate) {
  struct Case {
    std::vector<std::string> args;
    int mode;
  };
  const Case cases[] = {
      {{"water.log"}, 0},
      {{"--mode", "7", "water.log"}, 7},
      {{"water.log", "--mode=1"}, 1},
      {{"--mode", "2", "--mode", "4800"}, 4800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(parse_command_line(c.args).mode, c.mode);
  }
  const char* refused[] = {"0", "-3", "x", "7.5", "3000001", ""};
  for (const char* value : refused) {
    SCOPED_TRACE(value);
    try {
      parse_command_line({"--mode", value});
      ADD_FAILURE() << "no usage error";
    } catch (const UsageError& e) {
      EXPECT_EQ(
          std::string(e.what()),
          std::string("--mode needs a whole number from 1 to 3000000, not \"") + value + "\"");
    }
  }
  std::ostringstream usage;
  write_usage(usage);
  EXPECT_NE(usage.str().find("  --mode N           animate normal mode N"), std::string::npos);
}

TEST(CommandLine, HelpAndVersionAreFlags) {
  EXPECT_TRUE(parse_command_line({"--help"}).help);
  EXPECT_TRUE(parse_command_line({"-h"}).help);
  EXPECT_TRUE(parse_command_line({"--version"}).version);
}

TEST(CommandLine, MistakesAreUsageErrorsWithTheirReason) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--fast"}, "unknown option --fast"},
      {{"-x"}, "unknown option -x"},
      {{"--keys"}, "--keys needs a value"},
      {{"--record"}, "--record needs a value"},
      {{"--record="}, "--record needs a folder name"},
      {{"--screenshot="}, "--screenshot needs a file name"},
      {{"--headless=1"}, "--headless takes no value"},
      {{"--scale", "0"}, "--scale needs a whole number from 1 to 16, not \"0\""},
      {{"--scale", "17"}, "--scale needs a whole number from 1 to 16, not \"17\""},
      {{"--scale", "2x"}, "--scale needs a whole number from 1 to 16, not \"2x\""},
      {{"--scale="}, "--scale needs a whole number from 1 to 16, not \"\""},
      {{"--journal="}, "--journal needs a file name"},
      {{"--terminal=yes"}, "--terminal takes no value"},
      {{"--terminal", "--headless"}, "--terminal and --headless exclude each other"},
      {{"--movie", "m.avi"},
       "--movie needs a file name ending in .mp4, .webm or .gif, not \"m.avi\""},
      {{"--movie", ".mp4"},
       "--movie needs a file name ending in .mp4, .webm or .gif, not \".mp4\""},
      {{"--movie="}, "--movie needs a file name ending in .mp4, .webm or .gif, not \"\""},
      {{"--fps", "25"}, "--fps needs --movie"},
      {{"--movie", "m.gif", "--fps", "0"}, "--fps needs a whole number from 1 to 120, not \"0\""},
      {{"--movie", "m.gif", "--fps", "121"},
       "--fps needs a whole number from 1 to 120, not \"121\""},
      {{"--threads", "0"}, "--threads needs a whole number from 1 to 2, not \"0\""},
      {{"--threads", "3"}, "--threads needs a whole number from 1 to 2, not \"3\""},
      {{"--threads="}, "--threads needs a whole number from 1 to 2, not \"\""},
      {{"--threads"}, "--threads needs a value"},
      {{"--max-atoms", "1599"},
       "--max-atoms needs a whole number from 1600 to 1000000, not \"1599\""},
      {{"--max-atoms", "1000001"},
       "--max-atoms needs a whole number from 1600 to 1000000, not \"1000001\""},
      {{"--max-atoms=1e5"}, "--max-atoms needs a whole number from 1600 to 1000000, not \"1e5\""},
      {{"--max-atoms"}, "--max-atoms needs a value"},
      {{"--max-frames", "9999"},
       "--max-frames needs a whole number from 10000 to 100000000, not \"9999\""},
      {{"--max-frames", "100000001"},
       "--max-frames needs a whole number from 10000 to 100000000, not \"100000001\""},
      {{"--max-frames", "99999999999"},
       "--max-frames needs a whole number from 10000 to 100000000, not \"99999999999\""},
      {{"a.dat", "b.ctl", "c"},
       "too many file names: \"c\" (give a coordinate file and at most one control file)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      parse_command_line(c.args);
      ADD_FAILURE() << "no usage error";
    } catch (const UsageError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(KeyScriptText, IsTheArgumentOrTheContentsOfTheNamedFile) {
  testing::TempDir dir;
  const std::string path = dir.write("keys.txt", "<Right>\n<Right> P\n<Esc>\n");
  EXPECT_EQ(key_script_text("<Right>P"), "<Right>P");
  EXPECT_EQ(key_script_text(""), "");
  EXPECT_EQ(key_script_text("@" + path), "<Right>\n<Right> P\n<Esc>\n");
  struct Case {
    const char* what;
    std::string argument;
    std::string message;
  };
  const Case cases[] = {
      {"a missing file", "@" + dir.file("missing.txt"),
       "cannot read the key script file \"" + dir.file("missing.txt") + "\""},
      {"a folder", "@" + dir.path().string(),
       "cannot read the key script file \"" + dir.path().string() + "\": Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      key_script_text(c.argument);
      ADD_FAILURE() << "no usage error";
    } catch (const UsageError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(KeyScriptText, AnEndlessSourceIsRefusedInsteadOfFillingMemory) {
  if (::access("/dev/zero", R_OK) != 0) GTEST_SKIP() << "no /dev/zero here";
  try {
    key_script_text("@/dev/zero");
    ADD_FAILURE() << "no usage error";
  } catch (const UsageError& e) {
    EXPECT_EQ(std::string(e.what()),
              "cannot read the key script file \"/dev/zero\": it is longer than 64 MiB");
  }
}

TEST(Usage, NamesEveryOptionAndTheKeyScriptSyntax) {
  std::ostringstream out;
  write_usage(out);
  const std::string text = out.str();
  for (const char* word : {"--headless",
                           "--keys SCRIPT",
                           "--keys @FILE",
                           "--record DIR",
                           "--screenshot FILE",
                           "--scale N",
                           "--terminal",
                           "--journal FILE",
                           "--movie FILE",
                           "--fps N",
                           "--threads N",
                           "<code:N>",
                           "--max-atoms N",
                           "--max-frames N",
                           "--help",
                           "--version",
                           "<idle:N>",
                           "<lt>",
                           "<C-KP*>",
                           "COORDINATE-FILE [CONTROL-FILE]",
                           "a left drag turns",
                           "wheel notch zooms",
                           "F11 or Alt+Enter"}) {
    EXPECT_NE(text.find(word), std::string::npos) << word;
  }
  std::ostringstream version;
  write_version(version);
  EXPECT_EQ(version.str(), "atomreel 0.1.0\n");
}

}  // namespace
}  // namespace atomreel
