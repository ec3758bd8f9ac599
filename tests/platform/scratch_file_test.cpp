#include "platform/scratch_file.h"

#include <gtest/gtest.h>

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
