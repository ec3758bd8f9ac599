#include "platform/scratch_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/errors.h"
#include "support/temp_dir.h"

namespace atomreel {
namespace {

using testing::TempDir;

std::vector<unsigned char> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ScratchFile, RecordsAreLittleEndianBytes) {
  TempDir dir;
  std::string path = dir.file("atomreel.dac");
  {
    ScratchFile file;
    file.open(path);
    file.write_title(1, "Water, frame 1..");
    file.write_atom(2, 1.0f, -2.0f, 0.5f, 8);
    file.write_atom(3, -0.0f, 3.0e-45f, 1.5f, -1);
    file.write_atom(4, 0.1f, 100.0f, -1.0f, 508);
  }
  const std::vector<unsigned char> expected = {
      'W', 'a', 't', 'e', 'r', ',', ' ', 'f', 'r', 'a', 'm', 'e', ' ', '1', '.', '.',
      0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x3F, 0x08, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x80, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF,
      0xCD, 0xCC, 0xCC, 0x3D, 0x00, 0x00, 0xC8, 0x42, 0x00, 0x00, 0x80, 0xBF, 0xFC, 0x01, 0x00, 0x00,
  };
  EXPECT_EQ(file_bytes(path), expected);
}

TEST(ScratchFile, ReadsSeeBufferedWrites) {
  TempDir dir;
  ScratchFile file;
  file.open(dir.file("atomreel.dac"));
  file.write_title(1, "0123456789abcdef");
  file.write_atom(2, 1.25f, 2.5f, -3.75f, 17);
  float x = 0, y = 0, z = 0;
  int32_t slot = 0;
  ASSERT_TRUE(file.read_atom(2, x, y, z, slot));
  EXPECT_EQ(x, 1.25f);
  EXPECT_EQ(y, 2.5f);
  EXPECT_EQ(z, -3.75f);
  EXPECT_EQ(slot, 17);
  char title[16];
  ASSERT_TRUE(file.read_title(1, title));
  EXPECT_EQ(std::string(title, 16), "0123456789abcdef");
  EXPECT_FALSE(file.read_atom(3, x, y, z, slot));
  EXPECT_FALSE(file.read_atom(0, x, y, z, slot));
}

TEST(ScratchFile, ManyRecordsInAndOutOfOrderRoundTrip) {
  TempDir dir;
  ScratchFile file;
  file.open(dir.file("atomreel.dac"));
  const long count = 10000;  // more than one buffer
  for (long r = 1; r <= count; ++r) {
    file.write_atom(r, static_cast<float>(r), static_cast<float>(-r), 0.5f, static_cast<int32_t>(r));
  }
  file.write_atom(7, 70.0f, 0, 0, 70);       // back into a flushed run
  file.write_atom(9990, 99.0f, 0, 0, 99);    // inside the buffered run
  file.write_atom(20000, 2.0f, 0, 0, 2);     // far past the end
  float x, y, z;
  int32_t slot;
  for (long r : {1L, 4096L, 4097L, 8193L, 10000L}) {
    SCOPED_TRACE(r);
    ASSERT_TRUE(file.read_atom(r, x, y, z, slot));
    EXPECT_EQ(x, static_cast<float>(r));
    EXPECT_EQ(y, static_cast<float>(-r));
    EXPECT_EQ(slot, r);
  }
  ASSERT_TRUE(file.read_atom(7, x, y, z, slot));
  EXPECT_EQ(slot, 70);
  ASSERT_TRUE(file.read_atom(9990, x, y, z, slot));
  EXPECT_EQ(slot, 99);
  ASSERT_TRUE(file.read_atom(20000, x, y, z, slot));
  EXPECT_EQ(slot, 2);
}

TEST(ScratchFile, RunsOfRecordsReadBackAsTheyWereWritten) {
  // More records than one read takes, from places inside a buffered run,
  // across runs and up to the end of the file, which cuts the last run short.
  TempDir dir;
  ScratchFile file;
  file.open(dir.file("atomreel.dac"));
  const int32_t count = 10000;
  for (int32_t r = 1; r <= count; ++r)
    file.write_atom(r, static_cast<float>(r), 0.5f * static_cast<float>(r), -1.0f, r % 509);
  struct Case {
    int64_t first;
    int32_t want, got;
  };
  const Case cases[] = {{1, 10000, 10000}, {4000, 200, 200}, {4090, 4200, 4200}, {9000, 2000, 1001},
                        {10000, 1, 1},     {10001, 5, 0},    {0, 3, 0}};
  std::vector<float> x(10000), y(10000), z(10000);
  std::vector<int32_t> slot(10000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    ASSERT_EQ(file.read_atoms(c.first, c.want, x.data(), y.data(), z.data(), slot.data()), c.got);
    for (int32_t k = 0; k < c.got; ++k) {
      const int64_t r = c.first + k;
      ASSERT_EQ(x[std::size_t(k)], static_cast<float>(r)) << "record " << r;
      ASSERT_EQ(y[std::size_t(k)], 0.5f * static_cast<float>(r)) << "record " << r;
      ASSERT_EQ(z[std::size_t(k)], -1.0f) << "record " << r;
      ASSERT_EQ(slot[std::size_t(k)], r % 509) << "record " << r;
    }
  }
}

TEST(ScratchFile, RecordsPastTwoToThe31stAreAddressed) {
  // A sparse file of 2^31 + 5 records (32 GiB as its length, a few blocks on
  // the disk): records numbered past what 32 bits hold land at 16 bytes per
  // record before them, and read back one by one and as a run.
  TempDir dir;
  const std::string path = dir.file("atomreel.dac");
  const int64_t far = (int64_t{1} << 31) + 3;
  {
    ScratchFile file;
    file.open(path);
    file.write_atom(1, 1.0f, 1.0f, 1.0f, 1);
    file.write_atom(far, 3.5f, -2.0f, 0.25f, 8);
    file.write_atom(far + 1, 4.5f, -3.0f, 0.75f, 6);
    file.write_title(far + 2, "beyond 2^31 ....");
  }
  EXPECT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>((far + 2) * 16));
  {
    std::ifstream in(path, std::ios::binary);
    in.seekg((far - 1) * 16 + 12);
    EXPECT_EQ(in.get(), 8) << "the slot of the record at its place in the file";
  }
  ScratchFile file;
  file.open(path);
  float x = 0, y = 0, z = 0;
  int32_t slot = 0;
  ASSERT_TRUE(file.read_atom(far, x, y, z, slot));
  EXPECT_EQ(x, 3.5f);
  EXPECT_EQ(slot, 8);
  float xs[3], ys[3], zs[3];
  int32_t slots[3];
  ASSERT_EQ(file.read_atoms(far, 3, xs, ys, zs, slots), 3);
  EXPECT_EQ(ys[1], -3.0f);
  EXPECT_EQ(slots[1], 6);
  char title[16];
  ASSERT_TRUE(file.read_title(far + 2, title));
  EXPECT_EQ(std::string(title, 16), "beyond 2^31 ....");
  EXPECT_FALSE(file.read_atom(far + 3, x, y, z, slot));
  EXPECT_TRUE(file.read_atom(far - 1, x, y, z, slot)) << "a hole reads as zeros";
  EXPECT_EQ(slot, 0);
}

TEST(ScratchFile, ExistingFileIsReusedRecordByRecord) {
  TempDir dir;
  std::string path = dir.file("atomreel.dac");
  {
    ScratchFile file;
    file.open(path);
    for (long r = 1; r <= 3; ++r) file.write_atom(r, 1, 2, 3, static_cast<int32_t>(r));
  }
  {
    ScratchFile file;
    file.open(path);
    file.write_atom(2, 0, 0, 0, 42);
  }
  std::vector<unsigned char> bytes = file_bytes(path);
  ASSERT_EQ(bytes.size(), 48u);
  EXPECT_EQ(bytes[12], 1);   // record 1 untouched
  EXPECT_EQ(bytes[28], 42);  // record 2 overwritten
  EXPECT_EQ(bytes[44], 3);   // record 3 untouched
}

TEST(ScratchFile, OpenFailureNamesTheFileAndReason) {
  TempDir dir;
  std::string path = dir.file("missing/atomreel.dac");
  ScratchFile file;
  try {
    file.open(path);
    ADD_FAILURE() << "opened";
  } catch (const OutputError& e) {
    EXPECT_EQ(std::string(e.what()), "atomreel: cannot open " + path + ": No such file or directory");
  }
  EXPECT_FALSE(file.is_open());
}

}  // namespace
}  // namespace atomreel
