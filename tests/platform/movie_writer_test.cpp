// The movie output's pure parts: the format by extension, ffmpeg's argument
// list (the file name one argument, the pixel aspect, the GIF scaling), and
// finding a program on PATH.
#include "platform/movie_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace atomreel {
namespace {

TEST(MovieWriter, TheExtensionChoosesTheFormat) {
  struct Case {
    const char* file;
    MovieFormat format;
  };
  const Case cases[] = {
      {"a.mp4", MovieFormat::mp4},       {"A.MP4", MovieFormat::mp4},
      {"dir/x.webm", MovieFormat::webm}, {"x.Gif", MovieFormat::gif},
      {"x.mp4.txt", MovieFormat::none},  {".mp4", MovieFormat::none},
      {"mp4", MovieFormat::none},        {"x.avi", MovieFormat::none},
      {"", MovieFormat::none},
  };
  for (const Case& c : cases) EXPECT_EQ(movie_format_of(c.file), c.format) << c.file;
}

// The value after option in args (after its last use when last), "" when
// it is not there.
std::string value_of(const std::vector<std::string>& args, const std::string& option,
                     bool last = false) {
  std::string value;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != option) continue;
    value = args[i + 1];
    if (!last) break;
  }
  return value;
}

TEST(MovieWriter, FfmpegGetsRawFramesAndTheFileAsOneArgument) {
  const std::vector<std::string> args =
      movie_encoder_arguments("-y.mp4", MovieFormat::mp4, {640, 350, 137}, 12);
  EXPECT_EQ(args.front(), "ffmpeg");
  EXPECT_EQ(value_of(args, "-video_size"), "640x350");
  EXPECT_EQ(value_of(args, "-pixel_format"), "rgb24");
  EXPECT_EQ(value_of(args, "-framerate"), "12");
  EXPECT_EQ(value_of(args, "-i"), "pipe:0");
  EXPECT_EQ(value_of(args, "-vf"), "setsar=100/137:max=1000");
  EXPECT_EQ(args.back(), "file:-y.mp4");
  EXPECT_EQ(std::count(args.begin(), args.end(), "file:-y.mp4"), 1);
}

TEST(MovieWriter, EachFormatCarriesOrMakesSquarePixels) {
  struct Case {
    const char* name;
    MovieFormat format;
    MoviePicture picture;
    std::string filter_start;
    std::string muxer;
  };
  const Case cases[] = {
      {"webm, mode 16", MovieFormat::webm, {640, 350, 137}, "setsar=100/137:max=1000", "webm"},
      {"mp4, square pixels", MovieFormat::mp4, {800, 600, 100}, "setsar=100/100:max=1000", "mp4"},
      {"gif, mode 16 scaled to 4:3",
       MovieFormat::gif,
       {640, 350, 137},
       "scale=640:480:flags=neighbor,split",
       "gif"},
      {"gif, square pixels kept", MovieFormat::gif, {640, 480, 100}, "split", "gif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> args = movie_encoder_arguments("m", c.format, c.picture, 25);
    EXPECT_EQ(value_of(args, "-vf").substr(0, c.filter_start.size()), c.filter_start);
    EXPECT_EQ(value_of(args, "-f", true), c.muxer);
  }
}

TEST(MovieWriter, ProgramsAreFoundOnPathOnlyAsExecutableFiles) {
  testing::TempDir dir;
  const std::string tool = dir.write("tool", "#!/bin/sh\n");
  ::chmod(tool.c_str(), 0755);
  dir.write("plain", "not a program\n");
  std::filesystem::create_directory(dir.path() / "folder");
  const std::string path = "/nonexistent:" + dir.path().string();
  EXPECT_TRUE(program_on_path("tool", path.c_str()));
  EXPECT_FALSE(program_on_path("plain", path.c_str()));
  EXPECT_FALSE(program_on_path("folder", path.c_str()));
  EXPECT_FALSE(program_on_path("tool", "/nonexistent"));
  EXPECT_TRUE(program_on_path("sh", nullptr));  // the system's own search path
}

}  // namespace
}  // namespace atomreel
