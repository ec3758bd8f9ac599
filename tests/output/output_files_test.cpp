// The output file layer: exclusive creation along a name series, the last
// name replaced without following links or waiting on a FIFO, and every
// failed write or close reported with the file's name.
#include "output/output_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/errors.h"
#include "output/output_fixture.h"
#include "support/temp_dir.h"

namespace atomreel {
namespace {

std::string error_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const OutputError& e) {
    return e.what();
  }
  return "no error";
}

TEST(OutputFiles, PathsJoinFolderAndName) {
  EXPECT_EQ(output_path(".", "atomreel.ps1"), "./atomreel.ps1");
  EXPECT_EQ(output_path("out/", "atomreel.ps1"), "out/atomreel.ps1");
  EXPECT_EQ(output_path("", "atomreel.ps1"), "atomreel.ps1");
}

TEST(OutputFiles, TakenNamesAreSkippedInAnyForm) {
  testing::TempDir dir;
  dir.write("atomreel.ou2", "older dump\n");
  std::filesystem::create_directory(dir.file("atomreel.ou3"));
  std::filesystem::create_symlink("nowhere", dir.file("atomreel.ou4"));  // dangling
  const char* expected[] = {"atomreel.out", "atomreel.ou5", "atomreel.ou6"};
  for (const char* name : expected) {
    OutputFile out;
    out.open_series(dir.path().string(), dump_names);
    EXPECT_EQ(out.path(), dir.file(name));
    out.write_line(name);
    out.close();
  }
  EXPECT_EQ(read_lines(dir.file("atomreel.ou2")), std::vector<std::string>{"older dump"});
  EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));
}

TEST(OutputFiles, TheLastNameIsReplacedWhole) {
  testing::TempDir dir;
  for (int d = 1; d <= 9; ++d) dir.write("atomreel.ps" + std::to_string(d), "");
  dir.write("atomreel.ps", std::string(100000, 'x'));
  OutputFile out;
  out.open_series(dir.path().string(), snapshot_names);
  out.write_line("new");
  out.close();
  EXPECT_EQ(read_lines(dir.file("atomreel.ps")), std::vector<std::string>{"new"});
}

TEST(OutputFiles, AFifoAtTheLastNameIsRefusedWithoutWaiting) {
  testing::TempDir dir;
  for (int d = 1; d <= 9; ++d) dir.write("atomreel.ps" + std::to_string(d), "");
  ASSERT_EQ(::mkfifo(dir.file("atomreel.ps").c_str(), 0600), 0);
  OutputFile out;
  EXPECT_EQ(error_of([&] { out.open_series(dir.path().string(), snapshot_names); }),
            "atomreel: cannot write " + dir.file("atomreel.ps") + ": No such device or address");
}

TEST(OutputFiles, ADirectoryAtTheLastNameIsRefused) {
  testing::TempDir dir;
  for (int d = 1; d <= 9; ++d) dir.write("atomreel.ps" + std::to_string(d), "");
  std::filesystem::create_directory(dir.file("atomreel.ps"));
  OutputFile out;
  EXPECT_EQ(error_of([&] { out.open_series(dir.path().string(), snapshot_names); }),
            "atomreel: cannot write " + dir.file("atomreel.ps") + ": Is a directory");
}

TEST(OutputFiles, AFullDeviceIsReportedWithTheFileName) {
  const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (fd < 0) GTEST_SKIP() << "no full device here";
  OutputFile out;
  out.adopt(fd, "atomreel.ps1");
  // Short writes stay in the buffer; the failure shows when it is written.
  out.write_line(" showpage");
  EXPECT_EQ(error_of([&] { out.close(); }),
            "atomreel: cannot write atomreel.ps1: No space left on device");
  OutputFile big;
  big.adopt(::open("/dev/full", O_WRONLY | O_CLOEXEC), "atomreel.out");
  EXPECT_EQ(error_of([&] { big.write(std::string(100000, 'x')); }),
            "atomreel: cannot write atomreel.out: No space left on device");
}

}  // namespace
}  // namespace atomreel
