// The free-format layouts, the pre-read (counts, present elements, extents,
// the scratch file, stream input) and the reader's limits and messages.
#include "input/coordinates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/errors.h"
#include "input/coordinate_readers.h"
#include "input/coordinate_test_support.h"
#include "support/failing_stream.h"

namespace atomreel {
namespace {

using testing::input_error_of;
using testing::ReaderSession;

// Expected values in their stored form, not as typed in the input: y has its sign changed, and the
// label is padded with blanks to four characters. The input "1.0 2.0 3.0 8" is therefore expected
// as {1, -2, 3, 8, "O   "}.
struct Atom {
  float x, y, z;
  int slot;
  const char* label;
};

// Atoms are numbered from 1, and atom_number must repeat the index. EXPECT_FLOAT_EQ treats 0 and
// -0.0 as equal, so an expected y of 0 also matches the negated zero that is stored. The as_read
// values are compared exactly, because right after a read they must be the same numbers as the
// working ones.
void expect_atom(const Frame& f, int i, const Atom& a) {
  SCOPED_TRACE("atom " + std::to_string(i));
  EXPECT_FLOAT_EQ(f.atom_x(i), a.x);
  EXPECT_FLOAT_EQ(f.atom_y(i), a.y);
  EXPECT_FLOAT_EQ(f.atom_z(i), a.z);
  EXPECT_EQ(f.atom_element(i), a.slot);
  EXPECT_EQ(f.atom_label(i).view(), std::string_view(a.label));
  EXPECT_EQ(f.atom_number(i), i);
  EXPECT_EQ(f.as_read_x(i), f.atom_x(i));
  EXPECT_EQ(f.as_read_y(i), f.atom_y(i));
  EXPECT_EQ(f.as_read_element(i), f.atom_element(i));
  EXPECT_EQ(f.as_read_label(i).view(), f.atom_label(i).view());
}

// Builds one row in fixed columns: the centre in 5, four blanks, the slot in 14, then three
// coordinates of 12 with six decimals. That makes 59 characters while each value fits its width,
// well within the buffer.
std::string zmatrix_atom(int centre, int slot, float x, float y, float z) {
  char line[96];
  std::snprintf(line, sizeof line, "%5d    %14d%12.6f%12.6f%12.6f", centre, slot,
                static_cast<double>(x), static_cast<double>(y), static_cast<double>(z));
  return std::string(line) + "\n";
}

// The same oxygen and hydrogen as in the other layouts, with output lines before the heading and
// after the closing rule that must not become atoms. The first operand is a std::string because
// two string literals cannot be joined with +.
std::string zmatrix_file() {
  return std::string(" program output\n") + "                  Z-Matrix orientation:\n" +
         " ------------------\n" + " Center   Atomic   Coordinates\n" +
         " Number   Number   X Y Z\n" + " ------------------\n" + zmatrix_atom(1, 8, 1, 2, 3) +
         zmatrix_atom(2, 1, 0.5f, -1.5f, 0) + " ------------------\n" +
         " Normal termination\n";
}

// Each case writes the same two atoms in the order its layout wants, so one pair of expected atoms
// serves nearly all of them. Only the labels differ where a layout carries its own, and chlorine
// stands in for oxygen in layout 2 to cover a two-letter symbol.
TEST(CoordinateLayouts, EveryLayoutReadsItsRecords) {
  const Atom oxygen{1, -2, 3, 8, "O   "};
  const Atom hydrogen{0.5f, 1.5f, 0, 1, "H   "};
  struct Case {
    int format;
    std::string text;
    Atom first, second;
  };
  const std::vector<Case> cases = {
      {0, "1\n2\n1.0 2.0 3.0 8\n0.5, -1.5, 0 1\n", oxygen, hydrogen},
      {1, "1\n2\n'Ow' 1.0 2.0 3.0 8\nH1 0.5 -1.5 0 1\n", {1, -2, 3, 8, "Ow  "},
       {0.5f, 1.5f, 0, 1, "H1  "}},
      {2, "1\n2\nCl 1.0 2.0 3.0\nH  0.5 -1.5 0\n", {1, -2, 3, 17, "Cl  "}, hydrogen},
      {3, "1\n2\n8 1.0 2.0 3.0\n1 0.5 -1.5 0\n", oxygen, hydrogen},
      {4, "1\n2\nO1  8 1.0 2.0 3.0\nH1  1,0.5,-1.5,0\n", {1, -2, 3, 8, "O1  "},
       {0.5f, 1.5f, 0, 1, "H1  "}},
      {9, "1 2\n8 1.0 2.0 3.0\n1 0.5 -1.5 0\n", oxygen, hydrogen},
      {10, "1 2 8 1\n1.0 2.0 3.0\n0.5 -1.5 0\n", oxygen, hydrogen},
      {11, "1 8 1.0 2.0 3.0\n2 1 0.5 -1.5 0\n", oxygen, hydrogen},
      {21, zmatrix_file(), oxygen, hydrogen},
      {22, "2\nwater\nO 1.0 2.0 3.0\nH 0.5 -1.5 0\n", oxygen, hydrogen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("INPUTFORMAT=" + std::to_string(c.format));
    ReaderSession rs;
    rs.settings().INPUTFORMAT = c.format;
    rs.input(c.text);
    rs.preread();
    EXPECT_EQ(rs.frame().preread_frame_count, 1);
    EXPECT_EQ(rs.frame().frame_atom_counts(1), 2);
    // The 1 comes from a different place in each group: the first integer of the file for layouts
    // up to 10, a fixed value for layout 11, and a fresh scan of the file for layouts above 20.
    // The call also rewinds, which the frame read after it depends on because the pre-read has
    // already gone through the input.
    EXPECT_EQ(rs.start_pass(), 1);
    rs.read_frame_number(1);
    // Stops this test on a wrong count, since the atom checks below would then look at entries
    // this frame did not fill.
    ASSERT_EQ(rs.frame().atom_count, 2);
    expect_atom(rs.frame(), 1, c.first);
    expect_atom(rs.frame(), 2, c.second);
  }
}

TEST(CoordinateLayouts, RestOfAnAtomLineIsSkipped) {
  ReaderSession rs;
  // Layout 0 needs four values per atom. If "extra words" were left in the input, the second atom
  // would start on them instead of on the 4 of the next line.
  rs.input("1\n2\n1.0 2.0 3.0 6 extra words\n4 5 6 1\n");
  rs.preread();
  rs.start_pass();
  rs.read_frame_number(1);
  expect_atom(rs.frame(), 1, {1, -2, 3, 6, "C   "});
  expect_atom(rs.frame(), 2, {4, -5, 6, 1, "H   "});
}

TEST(CoordinateLayouts, UnknownSymbolOfLayout2IsSlot1KeepingTheSymbol) {
  ReaderSession rs;
  rs.settings().INPUTFORMAT = 2;
  rs.input("1\n1\nQq 1 2 3\n");
  rs.preread();
  rs.start_pass();
  rs.read_frame_number(1);
  expect_atom(rs.frame(), 1, {1, -2, 3, 1, "Qq  "});
}

TEST(CoordinateLayouts, TabInTheSymbolColumnsOfLayout2IsABlank) {
  struct Case {
    const char* line;
    Atom atom;
  };
  // The symbol takes columns 1 and 2, and the coordinates start in column 3. In "O<tab>0 0 1" the
  // tab fills column 2; in "Cl<tab>1 2 3" it falls in column 3 and only separates. In the last
  // case the symbol becomes " N", which is not recognised, so the slot falls back to 1 while the
  // label keeps the leading blank.
  const Case cases[] = {
      {"O\t0 0 1", {0, 0, 1, 8, "O   "}},
      {"H\t\t1 2 3", {1, -2, 3, 1, "H   "}},
      {"Cl\t1 2 3", {1, -2, 3, 17, "Cl  "}},
      {"\tN 1 2 3", {1, -2, 3, 1, " N  "}},  // as a blank in column 1 reads
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ReaderSession rs;
    rs.settings().INPUTFORMAT = 2;
    rs.input(std::string("1\n1\n") + c.line + "\n");
    rs.preread();
    rs.start_pass();
    rs.read_frame_number(1);
    expect_atom(rs.frame(), 1, c.atom);
  }
}

TEST(CoordinateLayouts, FixedColumnsMustHoldEveryValue) {
  ReaderSession rs;
  rs.settings().INPUTFORMAT = 2;
  rs.input("1\n1\nCl 1 2\n3\n");
  EXPECT_EQ(input_error_of([&] { rs.preread(); }),
            "atomreel: input error in test.dat, line 3: frame 1, atom 1: too few values in "
            "columns 3-80 (x, y, z)");
}

TEST(CoordinateLayouts, NullValueLeavesTheArrayPositionAsItWas) {
  ReaderSession rs;
  // The leading comma of the second frame is a null value for x. Atom 1 keeps the x of 1 that
  // frame 1 left in the same array position, while y, z and the slot are replaced. The result
  // depends on frame 1 being read just before frame 2.
  rs.input("2\n1\n1 2 3 8\n1\n,5,6 1\n");
  rs.preread();
  rs.start_pass();
  rs.read_frame_number(1);
  rs.read_frame_number(2);
  expect_atom(rs.frame(), 1, {1, -5, 6, 1, "H   "});
}

TEST(CoordinateUnits, InputValuesAreScaledAndYIsNegated) {
  struct Case {
    int unit;
    float x, y;
    float stored_x, stored_y;
  };
  // Unit 0 multiplies by 0.529177, unit 2 multiplies by 10, and units 1 and 3 leave the size
  // alone. With unit 2 the input 0.1 0.2 is stored as 1.0 and -2.0: scaled first or negated first,
  // the result is the same.
  const Case cases[] = {
      {0, 1.0f, 0.0f, 0.529177f, -0.0f},
      {2, 0.1f, 0.2f, 1.0f, -2.0f},
      {1, 0.0f, 2.0f, 0.0f, -2.0f},
      {3, 1.5f, 2.0f, 1.5f, -2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("IUNIT=" + std::to_string(c.unit));
    ReaderSession rs;
    rs.settings().IUNIT = c.unit;
    rs.input("1\n1\n" + std::to_string(c.x) + " " + std::to_string(c.y) + " 0 8\n");
    rs.preread();
    // With a single atom the minimum and maximum on an axis coincide, so one bound per axis is
    // enough. It shows that the extents are gathered from stored values, after scaling and
    // negation, and not from the input.
    EXPECT_FLOAT_EQ(rs.frame().extents.xmin, c.stored_x);
    EXPECT_FLOAT_EQ(rs.frame().extents.ymax, c.stored_y);
    rs.start_pass();
    rs.read_frame_number(1);
    EXPECT_FLOAT_EQ(rs.frame().atom_x(1), c.stored_x);
    EXPECT_FLOAT_EQ(rs.frame().atom_y(1), c.stored_y);
  }
}

TEST(CoordinatePreread, CountsFramesElementsAndExtents) {
  ReaderSession rs;
  rs.input("2\n3\n0 0 0 8\n1 0 0 1\n0 1 0 1\n3\n5 5 -2 6\n0 0 0 8\n-1 2 7 1\n");
  rs.preread();
  const Frame& f = rs.frame();
  EXPECT_EQ(f.preread_frame_count, 2);
  EXPECT_EQ(f.frame_atom_counts(1), 3);
  EXPECT_EQ(f.frame_atom_counts(2), 3);
  // Elements are listed in the order they first appear, without repeats: 8 and 1 come from frame
  // 1, and 6 is added by frame 2, although 8 and 1 occur there again.
  ASSERT_EQ(f.present_element_count, 3);
  EXPECT_EQ(f.present_elements(1), 8);
  EXPECT_EQ(f.present_elements(2), 1);
  EXPECT_EQ(f.present_elements(3), 6);
  EXPECT_FLOAT_EQ(f.extents.xmin, -1);
  EXPECT_FLOAT_EQ(f.extents.xmax, 5);
  // The bounds change places with the sign. The input y runs from 0 to 5, so the stored y runs
  // from -5 to 0.
  EXPECT_FLOAT_EQ(f.extents.ymin, -5);
  EXPECT_FLOAT_EQ(f.extents.ymax, 0);
  EXPECT_FLOAT_EQ(f.extents.zmin, -2);
  EXPECT_FLOAT_EQ(f.extents.zmax, 7);
}

// The bounds must be seeded by the first atom and not by a fixed number. A minimum that started at
// 1000, for instance, would never rise to 1500 in the first case. With no atom stored, the extents
// stay at their default values.
TEST(CoordinatePreread, ExtentsStartFromTheFirstAtomStored) {
  struct Case {
    const char* what;
    std::string text;
    Extents expected;
  };
  const Case cases[] = {
      {"beyond 1000 along x",
       "1\n3\n1500 0 0 6\n1501 0 0 6\n1502 0.5 0 6\n",
       {1500, 1502, -0.5f, 0, 0, 0}},
      {"beyond -1000 on every axis",
       "1\n1\n-1500 2000 -3000 6\n",
       {-1500, -1500, -2000, -2000, -3000, -3000}},
      {"around the origin", "1\n2\n-1 2 3 6\n4 -5 6 6\n", {-1, 4, -2, 5, 3, 6}},
      {"no atom at all", "1\n0\n", Extents{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderSession rs;
    rs.input(c.text);
    rs.preread();
    const Extents& e = rs.frame().extents;
    EXPECT_FLOAT_EQ(e.xmin, c.expected.xmin);
    EXPECT_FLOAT_EQ(e.xmax, c.expected.xmax);
    EXPECT_FLOAT_EQ(e.ymin, c.expected.ymin);
    EXPECT_FLOAT_EQ(e.ymax, c.expected.ymax);
    EXPECT_FLOAT_EQ(e.zmin, c.expected.zmin);
    EXPECT_FLOAT_EQ(e.zmax, c.expected.zmax);
  }
}

// Writes two digits per byte, high half first, so the byte 63 becomes "3F". The loop variable is
// unsigned because a negative char would index outside the digits.
std::string hex_of(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Binary mode and stream buffer iterators keep every byte, including those that look like line
// ends or blanks. A file that cannot be opened gives an empty string.
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A record is 16 bytes, or 32 hex digits. The float 1.0 has the bits 3F800000 and so appears as
// 0000803F, and slot 17 appears as 11000000. A title longer than the record loses its end, and a
// shorter one is filled with blanks.
TEST(CoordinatePreread, ScratchFileHoldsTitlesAndAtomsAsLittleEndianRecords) {
  ReaderSession rs;
  rs.settings().IUSEDIRECT = 1;
  rs.settings().IFRAMETEXT = 1;
  rs.input("2\nFrame one title!xyz\n3\n1 2 3 8\n0 0 0 1\n0.5 -1 4 6\n"
           "short\n3\n-1 0.5 2 1\n2 2 2 17\n4 -4 0.5 8\n");
  rs.preread();
  // Records 1 and 5 are the titles (their first 16 characters), the others
  // x, y (negated), z and the slot. 0 negated is -0.0: 00000080.
  const std::vector<std::string> records = {
      hex_of("Frame one title!"),
      "0000803F" "000000C0" "00004040" "08000000",
      "00000000" "00000080" "00000000" "01000000",
      "0000003F" "0000803F" "00008040" "06000000",
      hex_of("short           "),
      "000080BF" "000000BF" "00000040" "01000000",
      "00000040" "000000C0" "00000040" "11000000",
      "00008040" "00008040" "0000003F" "08000000",
  };
  // The file is read while the session is still alive, so the records must have reached the disk
  // by the time the pre-read returns.
  const std::string bytes = hex_of(file_bytes(rs.dir().file("atomreel.dac")));
  // Two titles and six atoms make 8 records, so 256 digits are expected. It is an ASSERT because
  // substr throws when its start lies beyond the end of a file that is too short.
  ASSERT_EQ(bytes.size(), records.size() * 32);
  for (std::size_t r = 0; r < records.size(); ++r) {
    EXPECT_EQ(bytes.substr(r * 32, 32), records[r]) << "record " << r + 1;
  }
}

TEST(CoordinatePreread, WithoutTitlesEachAtomIsOneRecord) {
  ReaderSession rs;
  rs.settings().IUSEDIRECT = 1;
  rs.input("2\n3\n1 2 3 8\n0 0 0 1\n0.5 -1 4 6\n3\n-1 0.5 2 1\n2 2 2 17\n4 -4 0.5 8\n");
  rs.preread();
  // Six atoms of three 4-byte floats and a 4-byte slot give 96 bytes; a title record would show up
  // as 16 more.
  EXPECT_EQ(file_bytes(rs.dir().file("atomreel.dac")).size(), 6u * 16u);
}

TEST(CoordinatePreread, NframeinLimitsTheFramesScanned) {
  std::string text = "20\n";
  // Frame f holds one atom at x = f, so the largest x tells which frame was the last one scanned.
  for (int f = 1; f <= 20; ++f) text += "1\n" + std::to_string(f) + " 0 0 1\n";
  {
    ReaderSession rs;
    rs.settings().NFRAMEIN = 5;
    rs.input(text);
    rs.preread();
    EXPECT_EQ(rs.frame().preread_frame_count, 5);
    EXPECT_FLOAT_EQ(rs.frame().extents.xmax, 5);
  }
  {
    ReaderSession rs;
    rs.settings().NFRAMEIN = 5;
    rs.settings().IREADSTDINP = 1;
    rs.settings().IUSEDIRECT = 2;
    rs.input(text);
    // For stream input the limited count of 5 is returned, but only the first frame has been
    // scanned. That is why preread_frame_count is 1 and the extents end at x = 1.
    EXPECT_EQ(rs.preread(), 5);
    EXPECT_EQ(rs.frame().preread_frame_count, 1);
    EXPECT_FLOAT_EQ(rs.frame().extents.xmax, 1);
  }
}

// There is no start_pass here: the pre-read leaves frame 1 in the arrays with the input standing
// just after it, and the next read must ask for frame 2. A rewind would break that sequence.
TEST(CoordinatePreread, StreamInputKeepsTheFirstFrameAndReadsOnFromThere) {
  ReaderSession rs;
  rs.settings().IREADSTDINP = 1;
  rs.settings().IUSEDIRECT = 2;
  rs.input("3\n2\n1 2 3 8\n4 5 6 1\n1\n7 8 9 6\n1\n0 0 0 1\n");
  EXPECT_EQ(rs.preread(), 3);
  ASSERT_EQ(rs.frame().atom_count, 2);
  expect_atom(rs.frame(), 1, {1, -2, 3, 8, "O   "});
  expect_atom(rs.frame(), 2, {4, -5, 6, 1, "H   "});
  rs.read_frame_number(2);
  ASSERT_EQ(rs.frame().atom_count, 1);
  expect_atom(rs.frame(), 1, {7, -8, 9, 6, "C   "});
}

TEST(CoordinatePreread, LayoutTwoLabelIsTheSymbolAsReadAlsoFromAStream) {
  ReaderSession rs;
  rs.settings().INPUTFORMAT = 2;
  rs.settings().IREADSTDINP = 1;
  rs.settings().IUSEDIRECT = 2;
  rs.input("1\n1\nQq 1 2 3\n");
  // No frame is read after the pre-read, so the label checked below is the one the pre-read itself
  // left in the arrays.
  rs.preread();
  EXPECT_EQ(rs.frame().atom_label(1).view(), "Qq  ");
}

// Layout 11 has no count line, so the count comes from the records kept. Record 2 has slot -1 and
// is dropped, and record 3 moves up to become atom 2. The pre-read also sets IUSEDIRECT back to 0,
// so later code must look at the setting after the pre-read and not before.
TEST(CoordinateLayout11, DummyIsSkippedAndTheCountIsTheAtomsStored) {
  ReaderSession rs;
  rs.settings().INPUTFORMAT = 11;
  rs.settings().IUSEDIRECT = 1;
  rs.input("1, 8, 0, 0, 0\n2, -1, 1, 1, 1\n3, 1, 0.96, 0, 0\n");
  EXPECT_EQ(rs.preread(), 1);
  EXPECT_EQ(rs.settings().IUSEDIRECT, 0);
  EXPECT_FALSE(std::ifstream(rs.dir().file("atomreel.dac")).good()) << "no scratch records";
  EXPECT_EQ(rs.frame().frame_atom_counts(1), 2);
  rs.start_pass();
  rs.read_frame_number(1);
  ASSERT_EQ(rs.frame().atom_count, 2);
  expect_atom(rs.frame(), 1, {0, -0.0f, 0, 8, "O   "});
  expect_atom(rs.frame(), 2, {0.96f, -0.0f, 0, 1, "H   "});
}

TEST(CoordinateLayout11, UnreadableRecordEndsTheFrame) {
  ReaderSession rs;
  rs.settings().INPUTFORMAT = 11;
  // "END" cannot be read as a record, which closes the frame without an error. The readable atom
  // line after it is not counted.
  rs.input("1 8 0 0 0\nEND\n2 1 1 1 1\n");
  rs.preread();
  EXPECT_EQ(rs.frame().frame_atom_counts(1), 1);
}

// The limit applies to records read, not to atoms stored. With 1601 records and a dummy first,
// records 1 to 1600 are read and 1599 atoms remain. Since x equals the record number, an xmax of
// 1600 shows where reading stopped.
TEST(CoordinateLayout11, AtMost1600RecordsDummiesIncluded) {
  struct Case {
    int records;
    bool dummy_first;
    int atoms;
  };
  for (const Case c : {Case{1600, false, 1600}, Case{1601, false, 1600}, Case{1601, true, 1599}}) {
    SCOPED_TRACE(std::to_string(c.records) + (c.dummy_first ? " with a dummy" : ""));
    std::string text;
    for (int r = 1; r <= c.records; ++r) {
      text += std::to_string(r) + (r == 1 && c.dummy_first ? " -1" : " 6") + " " +
              std::to_string(r) + " 0 0\n";
    }
    ReaderSession rs;
    rs.settings().INPUTFORMAT = 11;
    rs.input(text);
    rs.preread();
    EXPECT_EQ(rs.frame().frame_atom_counts(1), c.atoms);
    EXPECT_FLOAT_EQ(rs.frame().extents.xmax, 1600.0f) << "record 1601 is never read";
  }
}

// After frame 1, atom_count is 38 because the cell points are included in it. Frame 2 must still
// read the 2 atoms given in the header; taking the number from atom_count would run past its
// lines.
TEST(CoordinateLayout9, EveryFrameReadsTheHeaderCountWhileCellPointsAreAdded) {
  ReaderSession rs;
  Settings& s = rs.settings();
  s.INPUTFORMAT = 9;
  s.IUNIT = 5;
  s.IDISPLAYCELL = 1;
  s.NAXESDIV = 2;
  rs.input("2 2\n10 10 10 90 90 90\n8 0.1 0.2 0.3\n1 0.5 0.5 0.5\n"
           "10 10 10 90 90 90\n8 0.2 0.2 0.3\n1 0.6 0.5 0.5\n");
  rs.preread();
  EXPECT_EQ(rs.frame().frame_atom_counts(2), 2);
  rs.start_pass();
  rs.read_frame_number(1);
  // Two atoms and 36 cell points. The number of points grows with NAXESDIV: the layout 10 test
  // uses 1 and gets 24, and here 2 gives 12 more.
  EXPECT_EQ(rs.frame().atom_count, 2 + 24 + 12);
  rs.read_frame_number(2);
  EXPECT_EQ(rs.frame().atom_count, 2 + 24 + 12);
  // With IUNIT 5 the coordinates are fractions of the cell edges, so 0.2 of an edge of 10 is
  // stored as 2, and 0.6 as 6. The cell points follow the atoms directly, which puts the first of
  // them, with slot 501, at position 3.
  EXPECT_FLOAT_EQ(rs.frame().atom_x(1), 2);
  EXPECT_FLOAT_EQ(rs.frame().atom_x(2), 6);
  EXPECT_EQ(rs.frame().atom_element(3), 501);
}

TEST(CoordinateLayout10, HeaderSlotsServeEveryFrame) {
  ReaderSession rs;
  rs.settings().INPUTFORMAT = 10;
  rs.settings().IDISPLAYCELL = 1;
  rs.settings().NAXESDIV = 1;
  // The header gives 2 frames, 2 atoms and their slots 8 and 1; the frames hold coordinates only.
  // The atoms checked below are those of frame 2 (z = 1), so the slots must still be there after
  // the first frame and its cell points.
  rs.input("2 2 8 1\n0 0 0\n1 0 0\n0 0 1\n1 0 1\n");
  rs.preread();
  rs.start_pass();
  rs.read_frame_number(1);
  rs.read_frame_number(2);
  EXPECT_EQ(rs.frame().atom_count, 2 + 24);
  expect_atom(rs.frame(), 1, {0, -0.0f, 1, 8, "O   "});
  expect_atom(rs.frame(), 2, {1, -0.0f, 1, 1, "H   "});
}

TEST(CoordinateErrors, HeaderOfLayouts9And10StandsOnOneLine) {
  for (int format : {9, 10}) {
    SCOPED_TRACE(format);
    ReaderSession rs;
    rs.settings().INPUTFORMAT = format;
    rs.input("1\n1 8\n0 0 0 8\n");
    EXPECT_EQ(input_error_of([&] { rs.preread(); }),
              "atomreel: input error in test.dat, line 2: header: the header of INPUTFORMAT=" +
                  std::to_string(format) + " must stand on one line (it began on line 1)");
  }
}

TEST(CoordinateErrors, SlotOutsideTheTableNamesFileFrameAndAtom) {
  ReaderSession rs;
  rs.input("2\n1\n0 0 0 8\n5\n0 0 0 1\n0 0 0 1\n0 0 0 1\n0 0 0 1\n0 0 0 612\n");
  EXPECT_EQ(input_error_of([&] { rs.preread(); }),
            "atomreel: input error in test.dat, line 9: frame 2, atom 5: element slot 612 is "
            "outside 1 to 508");
}

TEST(CoordinateErrors, DummySlotIsOnlyADummyInLayouts11And21) {
  ReaderSession rs;
  // The same -1 that layout 11 skips as a dummy is an ordinary slot out of range in layout 0.
  rs.input("1\n1\n0 0 0 -1\n");
  EXPECT_EQ(input_error_of([&] { rs.preread(); }),
            "atomreel: input error in test.dat, line 3: frame 1, atom 1: element slot -1 is "
            "outside 1 to 508");
}

TEST(CoordinateErrors, UnreadableValueNamesItsText) {
  ReaderSession rs;
  rs.input("1\n1\n1.0 abc 3.0 8\n");
  EXPECT_EQ(input_error_of([&] { rs.preread(); }),
            "atomreel: input error in test.dat, line 3: frame 1, atom 1: Bad real 'abc'");
}

TEST(CoordinateErrors, FileShorterThanItsHeaderSays) {
  ReaderSession rs;
  rs.input("3\n1\n0 0 0 8\n1\n0 0 0 8\n");
  EXPECT_EQ(input_error_of([&] { rs.preread(); }),
            "atomreel: input error in test.dat, line 5: frame 3: End of file (3 frames were "
            "announced)");
}

// A disk that fails part way through the file: the reader says so with the
// system's reason, in every layout, instead of taking the failure for the
// end of the file (a complete frame of layout 11, "End of file" elsewhere).
TEST(CoordinateErrors, AReadErrorIsNoEndOfFile) {
  // The where field is the position the message must give. In the case that breaks off after
  // "0.9", the cut number must not be taken as a complete value, so atom 2 is the one reported.
  // After two whole lines it is atom 3.
  struct Case {
    const char* what;
    int32_t format;
    std::string bytes;  // all that can be read before the failure
    std::string where;
  };
  const Case cases[] = {
      {"layout 11, between atom lines", 11, "1 8 0 0 0\n2 1 0.96 0 0\n", "frame 1, atom 3: "},
      {"layout 11, inside an atom line", 11, "1 8 0 0 0\n2 1 0.9", "frame 1, atom 2: "},
      {"layout 0, inside a frame", 0, "1\n3\n0 0 0 8\n", "frame 1, atom 2: "},
      {"layout 0, in the header", 0, "", "header: "},
      {"layout 22, inside a frame", 22, "2\nwater\nO 0 0 0\n", "frame 1, atom 2: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderSession rs;
    rs.settings().INPUTFORMAT = c.format;
    testing::FailingStream stream(c.bytes, EIO);
    // The failing stream is opened directly on the coordinate unit, since input given as text has
    // no way to report a read error.
    rs->units.coordinate.open_stream(stream, "broken.dat");
    EXPECT_EQ(input_error_of([&] { rs.preread(); }),
              "atomreel: input error in broken.dat: " + c.where +
                  "cannot read broken.dat: Input/output error");
  }
}

TEST(CoordinateErrors, NegativeNframeinIsTheSettingsFault) {
  ReaderSession rs;
  rs.settings().NFRAMEIN = -1;
  // The file itself is sound, so the message has to point to the setting and gives no file name or
  // line.
  rs.input("2\n1\n0 0 0 8\n1\n0 0 0 8\n");
  EXPECT_EQ(input_error_of([&] { rs.preread(); }),
            "atomreel: input error in setting NFRAMEIN: -1 is not a number of frames (0 takes "
            "the count of the coordinate file)");
}

TEST(CoordinateErrors, NegativeCountIsRefused) {
  ReaderSession rs;
  rs.input("1\n-2\n");
  EXPECT_EQ(input_error_of([&] { rs.preread(); }),
            "atomreel: input error in test.dat, line 2: frame 1: atom count -2 is negative");
}

// The failure is reported twice: a short line on the console and an InputError with the position.
// The input has no atom lines at all, so the count must be refused as soon as it is read, before
// any atom is asked for.
TEST(CoordinateErrors, TooManyAtomsWritesTheMessageThenStops) {
  // The capacity in force is named, and the option that raises it, unless
  // it is already the largest the option allows.
  struct Case {
    int32_t capacity, atoms;
    std::string error, console;
  };
  const Case cases[] = {
      {1600, 1601,
       "atomreel: input error in test.dat, line 2: frame 1: 1601 atoms do not fit in a frame "
       "(max 1600); --max-atoms raises the limit",
       " Input error: Too many atoms (max 1600); --max-atoms raises the limit\n"},
      {2500, 2501,
       "atomreel: input error in test.dat, line 2: frame 1: 2501 atoms do not fit in a frame "
       "(max 2500); --max-atoms raises the limit",
       " Input error: Too many atoms (max 2500); --max-atoms raises the limit\n"},
      {1000000, 1000001,
       "atomreel: input error in test.dat, line 2: frame 1: 1000001 atoms do not fit in a frame "
       "(max 1000000)",
       " Input error: Too many atoms (max 1000000)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    ReaderSession rs(Capacities{c.capacity, 1});
    rs.input("1\n" + std::to_string(c.atoms) + "\n");
    EXPECT_EQ(input_error_of([&] { rs.preread(); }), c.error);
    EXPECT_EQ(rs.console(), c.console);
  }
}

TEST(CoordinateErrors, FramesUpToARaisedAtomCapacityAreRead) {
  // 2500 atoms, past the default capacity: read whole by the pre-read, into
  // the scratch file, and read again by a pass.
  ReaderSession rs(Capacities{2500, default_frame_capacity});
  rs.settings().IUSEDIRECT = 1;
  std::string text = "2\n";
  for (int f = 1; f <= 2; ++f) {
    text += "2500\n";
    // x is i times f, so the last atom stands at 2500 in frame 1 and at 5000 in frame 2, and each
    // frame can be told from the other.
    for (int i = 1; i <= 2500; ++i) text += std::to_string(i * f) + ".0 0.5 -1.0 6\n";
  }
  rs.input_file("big.dat", text);
  EXPECT_EQ(rs.preread(), 2);
  EXPECT_EQ(rs.console(), "");
  EXPECT_EQ(rs.frame().frame_atom_counts(2), 2500);
  EXPECT_EQ(rs.start_pass(), 2);
  rs.read_frame_number(1);
  rs.read_frame_number(2);
  ASSERT_EQ(rs.frame().atom_count, 2500);
  EXPECT_FLOAT_EQ(rs.frame().atom_x(2500), 5000.0f);
  // Frame 2 is in the arrays at this point. Getting x = 2500 back shows that frame 1 really came
  // from the scratch file.
  rs.read_stored_frame(1);
  ASSERT_EQ(rs.frame().atom_count, 2500);
  EXPECT_FLOAT_EQ(rs.frame().atom_x(2500), 2500.0f);
  EXPECT_FLOAT_EQ(rs.frame().atom_y(2500), -0.5f);
}

TEST(CoordinateErrors, CellPointsCountAgainstTheAtomCapacity) {
  ReaderSession rs;
  rs.settings().IUNIT = 5;
  rs.settings().IDISPLAYCELL = 1;
  // The 1500 atoms would fit alone, but with 132 cell points the total is 1632, above 1600. The
  // sum is checked on the count line, before any atom is read.
  rs.input("1\n5 5 5 90 90 90\n1500\n");
  EXPECT_EQ(input_error_of([&] { rs.preread(); }),
            "atomreel: input error in test.dat, line 3: frame 1: 1500 atoms and 132 cell points "
            "do not fit in a frame (max 1600); --max-atoms raises the limit");
  EXPECT_EQ(rs.console(),
            " Input error: Too many atoms (max 1600); --max-atoms raises the limit\n");
}

// Unlike too many atoms, too many frames is no InputError: the message goes to the console and the
// pre-read carries on with the frames that fit. Frames of zero atoms keep the text short.
TEST(CoordinateErrors, TooManyFramesKeepsTheFirst10000) {
  std::string text = "10001\n";
  for (int f = 1; f <= 10001; ++f) text += "0\n";
  ReaderSession rs;
  rs.input(text);
  rs.preread();
  EXPECT_EQ(rs.console(),
            " Input error: Too many frames (max 10000); --max-frames raises the limit\n");
  EXPECT_EQ(rs.frame().preread_frame_count, 10000);
}

TEST(CoordinateErrors, ARaisedFrameCapacityKeepsThatManyFrames) {
  struct Case {
    int32_t capacity, frames;
    std::string console;
  };
  // Exactly as many frames as the capacity gives no message; one more gives the message and keeps
  // 20000.
  const Case cases[] = {
      {20000, 20000, ""},
      {20000, 20001, " Input error: Too many frames (max 20000); --max-frames raises the limit\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    std::string text = std::to_string(c.frames) + "\n";
    for (int f = 1; f <= c.frames; ++f) text += "1\n0.0 0.0 0.0 8\n";
    ReaderSession rs(Capacities{default_atom_capacity, c.capacity});
    rs.input(text);
    rs.preread();
    EXPECT_EQ(rs.console(), c.console);
    EXPECT_EQ(rs.frame().preread_frame_count, std::min(c.frames, c.capacity));
    // The last frame kept must have its own atom count, which shows that the scan went up to the
    // limit.
    EXPECT_EQ(rs.frame().frame_atom_counts(std::min(c.frames, c.capacity)), 1);
  }
  // The largest capacity has no option left to raise it.
  EXPECT_EQ(too_many_frames_message(largest_frame_capacity),
            " Input error: Too many frames (max 100000000)");
}

TEST(CoordinateErrors, InputFormatWithoutALayoutIsRefused) {
  for (int format : {0, 1, 2, 3, 4, 9, 10, 11, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
                     33}) {
    EXPECT_TRUE(input_format_known(format));
  }
  // These values lie below, between and above the known ranges. For such a layout the pre-read
  // stops with a message that names the file but no line.
  for (int format : {-1, 5, 6, 7, 8, 12, 20, 34}) EXPECT_FALSE(input_format_known(format));
  ReaderSession rs;
  rs.settings().INPUTFORMAT = 5;
  rs.input("1\n1\n0 0 0 8\n");
  EXPECT_EQ(input_error_of([&] { rs.preread(); }),
            "atomreel: input error in test.dat: INPUTFORMAT=5 has no coordinate layout (known: "
            "0 to 4, 9, 10, 11, 21 to 33)");
}

TEST(CoordinateErrors, StandardXyzReadAsLayout0NamesInputFormat22) {
  ReaderSession rs;
  // Layout 0 takes the 3 for the number of frames and then meets "water" where the atom count of
  // frame 1 should be. The hint is added to that error, which keeps its own line and text.
  const std::string path = rs.input_file("water.xyz", "3\nwater\nO 0 0 0\nH 0.96 0 0\nH 0 0.96 0\n");
  EXPECT_EQ(input_error_of([&] { rs.preread(); }),
            "atomreel: input error in " + path +
                ", line 2: frame 1: Bad integer 'water'; the file looks like standard XYZ (atom "
                "count, comment line, then lines of 'symbol x y z'): set INPUTFORMAT=22");
}

TEST(CoordinateErrors, OtherLayout0FaultsGiveNoXyzHint) {
  ReaderSession rs;
  // The count lines are valid here and only an atom is missing, so the plain end-of-file message
  // must stand without the hint.
  const std::string path = rs.input_file("broken.dat", "1\n2\n0 0 0 8\n");
  EXPECT_EQ(input_error_of([&] { rs.preread(); }),
            "atomreel: input error in " + path +
                ", line 3: frame 1, atom 2: End of file (1 frame was announced)");
}

TEST(CoordinatePasses, ReopenedFileShowsItsNewFrames) {
  ReaderSession rs;
  rs.settings().IUSEDIRECT = 2;  // as ICLOSEOPEN = 1 leaves it
  const std::string path = rs.input_file("grow.dat", "1\n1\n1 0 0 8\n");
  rs.preread();
  EXPECT_EQ(rs.start_pass(), 1);
  rs.read_frame_number(1);
  // The temporary stream closes at the end of this statement, so the new text is in the file
  // before it is reopened. No second pre-read follows: start_pass takes the new count of 2 from
  // the file itself.
  std::ofstream(path, std::ios::trunc) << "2\n1\n1 0 0 8\n2\n2 0 0 1\n3 0 0 1\n";
  ASSERT_TRUE(rs->units.coordinate.reopen());
  EXPECT_EQ(rs.start_pass(), 2);
  rs.read_frame_number(1);
  rs.read_frame_number(2);
  ASSERT_EQ(rs.frame().atom_count, 2);
  EXPECT_FLOAT_EQ(rs.frame().atom_x(2), 3);
}

}  // namespace
}  // namespace atomreel
