// Movies end to end: a short run with --movie gives a file ffprobe reads
// with one frame per picture shown, the page's size and its pixel aspect;
// a missing ffmpeg, a failing one and odd file names are handled.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "e2e/e2e_fixture.h"
#include "platform/movie_writer.h"
#include "support/tmpfs_folder.h"

namespace atomreel::e2e {
namespace {

// Standard output of a shell command line built from safe words only.
std::string output_of(const std::string& command) {
  std::string out;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

// ffprobe's key=value lines for the first video stream.
std::map<std::string, std::string> probe(const std::filesystem::path& movie) {
  const std::string text = output_of(
      "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
      "stream=nb_read_frames,width,height,sample_aspect_ratio,display_aspect_ratio "
      "-of default=noprint_wrappers=1 '" +
      movie.string() + "'");
  std::map<std::string, std::string> values;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    if (const std::size_t eq = line.find('='); eq != std::string::npos) {
      values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return values;
}

double ratio(const std::string& text) {
  int num = 0, den = 0;
  if (std::sscanf(text.c_str(), "%d:%d", &num, &den) != 2 || den == 0) return 0;
  return static_cast<double>(num) / den;
}

class Movie : public EndToEnd {
 protected:
  void SetUp() override {
    if (!program_on_path("ffmpeg", std::getenv("PATH")) ||
        !program_on_path("ffprobe", std::getenv("PATH"))) {
      GTEST_SKIP() << "ffmpeg and ffprobe are needed";
    }
    use_fixture("frames10.dat");
  }

  // Seven idle polls: the title, eight frames, the exit picture: ten. Each
  // run records into a fresh folder (a folder with pictures is refused).
  RunResult make(const std::string& movie, std::vector<std::string> more = {}) {
    std::filesystem::remove_all(dir.path() / "pictures");
    std::vector<std::string> args = {"--headless", "--keys",  "<idle:7>", "--record",
                                     "pictures",   "--movie", movie};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back("frames10.dat");
    return run_program(dir.path(), args);
  }
};

TEST_F(Movie, EveryPictureShownIsOneFrameAtThePagesAspect) {
  struct Case {
    const char* file;
    const char* width;
    const char* height;
    double display_aspect;  // width over height as a player shows it
  };
  // Mode 16: 640 x 350 pixels 1.37 times taller than wide, so 4:3 (to the
  // rounding of 137); the GIF is scaled to square pixels instead.
  const double mode16 = 640.0 * 100 / (350.0 * 137);
  const Case cases[] = {
      {"movie.mp4", "640", "350", mode16},
      {"movie.webm", "640", "350", mode16},
      {"movie.gif", "640", "480", 4.0 / 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const RunResult r = make(c.file);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(load_recording(dir.path() / "pictures").size(), 10u);
    const auto values = probe(dir.path() / c.file);
    EXPECT_EQ(values.count("nb_read_frames") ? values.at("nb_read_frames") : "", "10");
    EXPECT_EQ(values.count("width") ? values.at("width") : "", c.width);
    EXPECT_EQ(values.count("height") ? values.at("height") : "", c.height);
    const double width = std::atof(c.width), height = std::atof(c.height);
    const std::string sar =
        values.count("sample_aspect_ratio") ? values.at("sample_aspect_ratio") : "";
    // A GIF has no pixel aspect at all: square.
    const double pixel = sar.empty() || sar == "N/A" || sar == "0:1" ? 1.0 : ratio(sar);
    EXPECT_NEAR(width * pixel / height, c.display_aspect, 0.005) << sar;
  }
  // The H.264 stream carries the pixel aspect exactly.
  EXPECT_EQ(probe(dir.path() / "movie.mp4")["sample_aspect_ratio"], "100:137");
}

TEST_F(Movie, TheGifHasExactlyTheColoursOfThePictures) {
  const RunResult r = make("movie.gif");
  ASSERT_EQ(r.exit_status, 0) << r.err;
  const std::vector<Picture> pictures = load_recording(dir.path() / "pictures");
  ASSERT_FALSE(pictures.empty());
  const std::string first = output_of("ffmpeg -v error -i '" + (dir.path() / "movie.gif").string() +
                                      "' -frames:v 1 -f rawvideo -pix_fmt rgb24 pipe:1");
  ASSERT_EQ(first.size(), 640u * 480u * 3u);
  std::set<uint32_t> in_movie, in_picture;
  for (std::size_t i = 0; i + 2 < first.size(); i += 3) {
    in_movie.insert((uint32_t{static_cast<uint8_t>(first[i])} << 16) |
                    (uint32_t{static_cast<uint8_t>(first[i + 1])} << 8) |
                    static_cast<uint8_t>(first[i + 2]));
  }
  const Picture& p = pictures.front();
  for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3) {
    in_picture.insert((uint32_t{p.rgb[i]} << 16) | (uint32_t{p.rgb[i + 1]} << 8) | p.rgb[i + 2]);
  }
  EXPECT_EQ(in_movie, in_picture);
}

TEST_F(Movie, FileNamesAreTakenAsTheyAre) {
  // A leading dash is no option to ffmpeg, and nothing in a name is a
  // protocol, a pattern or a shell word.
  for (const char* name : {"-y.mp4", "a b;$(x)|%d.gif", "concat:x.webm"}) {
    SCOPED_TRACE(name);
    const RunResult r = make(name);
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / name));
    EXPECT_GT(std::filesystem::file_size(dir.path() / name), 1000u);
  }
}

TEST_F(Movie, WithoutFfmpegTheRunDoesNotStart) {
  testing::TempDir empty_path;
  const RunResult r =
      run_program(dir.path(), {"--headless", "--movie", "m.mp4", "frames10.dat"}, "",
                  std::chrono::seconds(60), {"PATH=" + empty_path.path().string()});
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_EQ(r.err,
            "atomreel: --movie needs ffmpeg, which is not installed\n"
            "Try 'atomreel --help' for more information.\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "atomreel.dac"));
}

// Found only by ffmpeg itself, when the movie ends: a folder in the movie's
// place.
TEST_F(Movie, AMovieFfmpegCannotWriteIsAnErrorNamingTheFile) {
  std::filesystem::create_directory(dir.path() / "m.mp4");
  const RunResult r = make("m.mp4");
  EXPECT_EQ(r.exit_status, 1);
  const std::string start = "atomreel: cannot make the movie m.mp4: ffmpeg ended with exit status ";
  EXPECT_EQ(r.err.substr(0, start.size()), start) << r.err;
  EXPECT_NE(r.err.find("Is a directory"), std::string::npos) << r.err;
  // The run itself went on to its end.
  EXPECT_EQ(load_recording(dir.path() / "pictures").size(), 10u);
}

// A folder the movie cannot go into is known before the run: it does not
// start, and nothing is left behind (not even the --record folder).
TEST_F(Movie, AFolderTheMovieCannotGoIntoStopsTheRunBeforeItStarts) {
  std::filesystem::create_directory(dir.path() / "closed");
  std::filesystem::permissions(dir.path() / "closed", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
  struct Case {
    std::string movie;
    std::string reason;
    bool as_root_too;
  };
  const Case cases[] = {
      {"no-such-folder/m.mp4", "the folder \"no-such-folder\" does not exist", true},
      {"a/b/m.webm", "the folder \"a/b\" does not exist", true},
      {"frames10.dat/m.gif", "the folder \"frames10.dat\" is not a folder", true},
      {"closed/m.mp4", "the folder \"closed\" cannot be written", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.movie);
    if (!c.as_root_too && ::geteuid() == 0) continue;  // root writes into every folder
    const RunResult r = make(c.movie);
    EXPECT_EQ(r.exit_status, 2);
    EXPECT_EQ(r.err, "atomreel: cannot make the movie " + c.movie + ": " + c.reason +
                         "\nTry 'atomreel --help' for more information.\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "atomreel.dac"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pictures"));
  }
  std::filesystem::permissions(dir.path() / "closed", std::filesystem::perms::owner_all);
}

// ffmpeg ends with status 0 on a full disk, leaving an empty GIF or WebM, a
// GIF cut short or an MP4 nothing can open: the run says so with ffmpeg's
// last message, exit 1, and no broken movie is left under the name.
TEST_F(Movie, AFullDiskIsAnErrorAndLeavesNoBrokenMovie) {
  testing::TmpfsFolder disk(dir.path() / "disk", 256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
  struct Case {
    const char* name;
    // Bytes left on the disk: 8 KiB is about half of each movie, whose size
    // varies with the threads the encoder runs (16 KiB held an MP4 on two cores).
    std::size_t room;
  };
  const Case cases[] = {
      {"disk/m.gif", 0},        {"disk/m.webm", 0},       {"disk/m.mp4", 0},
      {"disk/m.gif", 8 * 1024}, {"disk/m.webm", 8 * 1024}, {"disk/m.mp4", 8 * 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(c.room) + " bytes left");
    disk.fill("filler", c.room);
    const RunResult r = make(c.name);
    EXPECT_EQ(r.exit_status, 1);
    const std::string start = "atomreel: cannot make the movie " + std::string(c.name) + ": ffmpeg ";
    EXPECT_EQ(r.err.substr(0, start.size()), start) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / c.name));
  }
}

}  // namespace
}  // namespace atomreel::e2e
