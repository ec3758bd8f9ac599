// Frame stepping's reader: frames fetched back from the scratch file match
// the frames read from the coordinate file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "core/errors.h"
#include "input/coordinate_test_support.h"
#include "input/coordinates.h"

namespace atomreel {
namespace {

using testing::input_error_of;
using testing::ReaderSession;

const char* const three_frames =
    "3\nfirst frame title, long enough\n2\n1 2 3 8\n4 5 6 1\n"
    "second\n1\n-1 -2 -3 6\n"
    "third\n3\n0.5 0 0 1\n0 0.5 0 1\n0 0 0.5 8\n";

void prepare(ReaderSession& rs) {
  rs.settings().IUSEDIRECT = 1;
  rs.settings().IFRAMETEXT = 1;
  rs.settings().IUNIT = 0;  // bohr, so that stored values differ from the input
  rs.input(three_frames);
  rs.preread();
}

TEST(FrameDirect, FramesFromTheScratchFileMatchTheFramesRead) {
  ReaderSession rs;
  prepare(rs);
  const int frames = rs.start_pass();
  for (int f = 1; f <= frames; ++f) {
    SCOPED_TRACE(f);
    rs.read_frame_number(f);
    auto read = std::make_unique<Frame>(rs.frame());
    rs.read_stored_frame(f);
    const Frame& direct = rs.frame();
    ASSERT_EQ(direct.atom_count, read->atom_count);
    for (int i = 1; i <= direct.atom_count; ++i) {
      EXPECT_EQ(direct.atom_x(i), read->atom_x(i));
      EXPECT_EQ(direct.atom_y(i), read->atom_y(i));
      EXPECT_EQ(direct.atom_z(i), read->atom_z(i));
      EXPECT_EQ(direct.atom_element(i), read->atom_element(i));
      EXPECT_EQ(direct.as_read_y(i), read->atom_y(i));
      EXPECT_EQ(direct.as_read_number(i), i);
    }
  }
}

TEST(FrameDirect, TitleIsPaddedAndLabelsComeFromTheLastFrameRead) {
  ReaderSession rs;
  prepare(rs);
  rs.start_pass();
  for (int f = 1; f <= 3; ++f) rs.read_frame_number(f);
  rs.read_stored_frame(1);
  const Frame& f = rs.frame();
  EXPECT_EQ(f.frame_title.view(), "first frame titl" + std::string(34, ' '));
  ASSERT_EQ(f.atom_count, 2);
  EXPECT_EQ(f.atom_label(1).view(), "H   ") << "labels of the third frame, as read";
  EXPECT_EQ(f.atom_label(2).view(), "H   ");
  EXPECT_FLOAT_EQ(f.atom_x(2), 4 * 0.529177f);
  EXPECT_EQ(f.atom_number(2), 2);
}

TEST(FrameDirect, FrameNotStoredIsRefused) {
  ReaderSession rs;
  prepare(rs);
  for (int f : {0, 4}) {
    EXPECT_EQ(input_error_of([&] { rs.read_stored_frame(f); }),
              "atomreel: input error in " + rs.dir().file("atomreel.dac") + ": frame " +
                  std::to_string(f) + " is not in the scratch file (it holds 3 frames)");
  }
}

// Bytes 0-15 of record r: x, y, z as IEEE singles, the slot as a 32-bit
// integer, all little-endian (the file's own layout).
void overwrite_record(const std::string& path, long r, float x, float y, float z, int32_t slot) {
  unsigned char bytes[16];
  const float values[3] = {x, y, z};
  for (int k = 0; k < 3; ++k) {
    uint32_t u;
    std::memcpy(&u, &values[k], 4);
    for (int b = 0; b < 4; ++b) bytes[4 * k + b] = static_cast<unsigned char>(u >> (8 * b));
  }
  for (int b = 0; b < 4; ++b)
    bytes[12 + b] = static_cast<unsigned char>(static_cast<uint32_t>(slot) >> (8 * b));
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp((r - 1) * 16);
  f.write(reinterpret_cast<const char*>(bytes), 16);
}

// Whatever wrote over the file (another run, a stray program), a record that
// cannot be one the pre-read wrote ends the run with a message naming the
// file, never with a read past the element table or a picture of NaN.
TEST(FrameDirect, ARecordThePrereadCannotHaveWrittenIsRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    long record;
    int frame;
    float x, y, z;
    int32_t slot;
    std::string fault;
  };
  const std::string damaged = ": the scratch file has been damaged since it was written";
  const Case cases[] = {
      {"a slot past the element table", 3, 1, 0, 0, 0, 123456,
       "record 3 holds element slot 123456, outside 1 to 508" + damaged},
      {"slot 0", 5, 2, 0, 0, 0, 0, "record 5 holds element slot 0, outside 1 to 508" + damaged},
      {"a negative slot", 9, 3, 0, 0, 0, -1,
       "record 9 holds element slot -1, outside 1 to 508" + damaged},
      {"a NaN coordinate", 2, 1, nan, 0, 0, 8,
       "record 2 holds coordinates no atom read has" + damaged},
      {"an infinite coordinate", 7, 3, 0, inf, 0, 1,
       "record 7 holds coordinates no atom read has" + damaged},
      {"a coordinate far from every atom", 8, 3, 0, 0, 1e30f, 1,
       "record 8 holds coordinates no atom read has" + damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderSession rs;
    prepare(rs);
    overwrite_record(rs.dir().file("atomreel.dac"), c.record, c.x, c.y, c.z, c.slot);
    EXPECT_EQ(input_error_of([&] { rs.read_stored_frame(c.frame); }),
              "atomreel: input error in " + rs.dir().file("atomreel.dac") + ": " + c.fault);
  }
}

TEST(FrameDirect, RecordsWithinTheExtentsOfEveryAtomReadAreTaken) {
  ReaderSession rs;
  prepare(rs);
  // Frame 2's atom moved to frame 1's first atom: odd, but something the
  // pre-read could have stored.
  const Extents& e = rs.frame().extents;
  overwrite_record(rs.dir().file("atomreel.dac"), 5, e.xmin, e.ymax, e.zmin, 508);
  rs.read_stored_frame(2);
  EXPECT_EQ(rs.frame().atom_element(1), 508);
  EXPECT_EQ(rs.frame().atom_x(1), e.xmin);
}

// A frame of more atoms than one read of the file takes: every fault is
// named at its own record, the first one met in order, as one record after
// another would meet it.
TEST(FrameDirect, FaultsInLargeFramesAreNamedAtTheirRecord) {
  constexpr int atoms = 9000;
  std::string text = "1\n" + std::to_string(atoms) + "\n";
  for (int i = 1; i <= atoms; ++i) text += std::to_string(i % 97) + " 1 2 6\n";
  struct Case {
    const char* what;
    long damaged;       // 0: none
    long truncated_at;  // records left in the file; 0: all
    std::string fault;
  };
  const std::string damaged = ": the scratch file has been damaged since it was written";
  const Case cases[] = {
      {"the file cut short in the second read", 0, 6000, "record 6001 is missing"},
      {"the file cut short at a read's end", 0, 8192, "record 8193 is missing"},
      {"a damaged record before the cut", 5000, 6000,
       "record 5000 holds element slot 9999, outside 1 to 508" + damaged},
      {"a damaged record in the last read", 8999, 0,
       "record 8999 holds element slot 9999, outside 1 to 508" + damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderSession rs(Capacities{atoms, default_frame_capacity});
    rs.settings().IUSEDIRECT = 1;
    rs.input(text);
    rs.preread();
    rs->units.scratch.flush();
    const std::string path = rs.dir().file("atomreel.dac");
    if (c.damaged > 0) overwrite_record(path, c.damaged, 1, 1, 2, 9999);
    if (c.truncated_at > 0)
      std::filesystem::resize_file(path, static_cast<std::uintmax_t>(c.truncated_at) * 16);
    EXPECT_EQ(input_error_of([&] { rs.read_stored_frame(1); }),
              "atomreel: input error in " + path + ": " + c.fault);
  }
  ReaderSession whole(Capacities{atoms, default_frame_capacity});
  whole.settings().IUSEDIRECT = 1;
  whole.input(text);
  whole.preread();
  whole.read_stored_frame(1);
  ASSERT_EQ(whole.frame().atom_count, atoms);
  for (int i : {1, 4096, 4097, 8192, 8193, atoms}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(whole.frame().atom_x(i), static_cast<float>(i % 97));
    EXPECT_EQ(whole.frame().as_read_y(i), -1.0f);
    EXPECT_EQ(whole.frame().atom_element(i), 6);
  }
}

}  // namespace
}  // namespace atomreel
