// The quantum-chemistry output reader: counting the orientation blocks, the
// pre-read's block search, the passes' block reading, and how blocks end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/errors.h"
#include "input/coordinate_test_support.h"
#include "input/coordinates.h"

namespace atomreel {
namespace {

using testing::input_error_of;
using testing::ReaderSession;

std::string heading(int column = 19) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + "Z-Matrix orientation:\n";
}

const std::string rule = " ---------------------------------------------------------\n";
const std::string under_heading =
    rule + " Center     Atomic              Coordinates (Angstroms)\n" +
    " Number     Number             X           Y           Z\n" + rule;
const std::string end_mark = " Normal termination of the program.\n";

std::string atom(int centre, int slot, float x, float y, float z) {
  char line[96];
  std::snprintf(line, sizeof line, "%5d    %14d%12.6f%12.6f%12.6f", centre, slot,
                static_cast<double>(x), static_cast<double>(y), static_cast<double>(z));
  return std::string(line) + "\n";
}

std::string block(float shift) {
  return heading() + under_heading + atom(1, 8, shift, 0, 0) + atom(2, 1, shift + 0.96f, 0, 0) +
         rule;
}

ReaderSession& zmatrix_session(ReaderSession& rs, const std::string& text) {
  rs.settings().INPUTFORMAT = 21;
  rs.input(text);
  return rs;
}

TEST(ZmatrixReader, ThreeHeadingsThenTheEndMark) {
  ReaderSession rs;
  zmatrix_session(rs, " SCF Done\n" + block(0) + " step\n" + block(1) + block(2) + end_mark +
                          block(3) + "trailing text\n");
  EXPECT_EQ(rs.preread(), 3);
  EXPECT_EQ(rs.frame().preread_frame_count, 3);
  EXPECT_FLOAT_EQ(rs.frame().extents.xmax, 2.96f) << "the block after the end mark is not read";
  EXPECT_EQ(rs.count_frames(), 3);
  EXPECT_EQ(rs->units.coordinate.line_number(), 0) << "the counter rewinds";
  for (int f = 1; f <= 3; ++f) {
    rs.read_frame_number(f);
    ASSERT_EQ(rs.frame().atom_count, 2);
    EXPECT_FLOAT_EQ(rs.frame().atom_x(1), static_cast<float>(f - 1));
    EXPECT_EQ(rs.frame().atom_label(2).view(), "H   ");
  }
}

TEST(ZmatrixReader, HeadingInAnotherColumnIsNotRecognised) {
  for (int column : {18, 20}) {
    SCOPED_TRACE(column);
    ReaderSession rs;
    zmatrix_session(rs, heading(column) + under_heading + atom(1, 8, 0, 0, 0) + rule + end_mark);
    EXPECT_EQ(input_error_of([&] { rs.count_frames(); }),
              "atomreel: input error in test.dat: No frames found (no Z-matrix orientation block "
              "before the end mark)");
    EXPECT_EQ(rs.console(), "No frames found\n");
    EXPECT_EQ(rs.preread(), 0);
  }
}

TEST(ZmatrixReader, BlankLineClosesTheBlock) {
  ReaderSession rs;
  zmatrix_session(rs, heading() + under_heading + atom(1, 8, 0, 0, 0) + "\n" +
                          atom(2, 1, 1, 0, 0) + rule);
  rs.preread();
  EXPECT_EQ(rs.frame().frame_atom_counts(1), 1);
}

TEST(ZmatrixReader, DummyAtomTakesNoPosition) {
  ReaderSession rs;
  zmatrix_session(rs, heading() + under_heading + atom(1, 8, 0, 0, 0) + atom(2, -1, 9, 9, 9) +
                          atom(3, 1, 0.96f, 0, 0) + rule);
  rs.preread();
  EXPECT_EQ(rs.frame().frame_atom_counts(1), 2);
  EXPECT_EQ(rs.frame().present_element_count, 2);
  EXPECT_EQ(rs.count_frames(), 1);
  rs.read_frame_number(1);
  ASSERT_EQ(rs.frame().atom_count, 2);
  EXPECT_EQ(rs.frame().atom_element(2), 1);
  EXPECT_FLOAT_EQ(rs.frame().atom_x(2), 0.96f);
}

TEST(ZmatrixReader, AtMost1600AtomLinesAndTheNextSearchStartsAfterThem) {
  std::string text = heading() + under_heading;
  for (int i = 1; i <= 1600; ++i) text += atom(i, 6, static_cast<float>(i), 0, 0);
  text += heading() + under_heading + atom(1, 8, -5, 0, 0) + rule;
  ReaderSession rs;
  zmatrix_session(rs, text);
  EXPECT_EQ(rs.preread(), 2);
  EXPECT_EQ(rs.frame().frame_atom_counts(1), 1600);
  EXPECT_EQ(rs.frame().frame_atom_counts(2), 1);
  EXPECT_EQ(rs.count_frames(), 2);
  rs.read_frame_number(1);
  EXPECT_EQ(rs.frame().atom_count, 1600);
  rs.read_frame_number(2);
  ASSERT_EQ(rs.frame().atom_count, 1);
  EXPECT_FLOAT_EQ(rs.frame().atom_x(1), -5);
}

TEST(ZmatrixReader, ARaisedAtomCapacityTakesLongerBlocks) {
  // 2000 atom lines: past the 1600 of the default capacity, read and counted
  // whole with room for 2500; with room for 1999 the block ends after 1999.
  std::string text = heading() + under_heading;
  for (int i = 1; i <= 2000; ++i) text += atom(i, 6, static_cast<float>(i), 0, 0);
  text += rule + heading() + under_heading + atom(1, 8, -5, 0, 0) + rule;
  ReaderSession rs(Capacities{2500, default_frame_capacity});
  zmatrix_session(rs, text);
  EXPECT_EQ(rs.preread(), 2);
  EXPECT_EQ(rs.frame().frame_atom_counts(1), 2000);
  EXPECT_EQ(rs.count_frames(), 2);
  rs.read_frame_number(1);
  EXPECT_EQ(rs.frame().atom_count, 2000);
  EXPECT_FLOAT_EQ(rs.frame().atom_x(2000), 2000);
  ReaderSession small(Capacities{1999, default_frame_capacity});
  zmatrix_session(small, text);
  EXPECT_EQ(small.preread(), 2);
  EXPECT_EQ(small.frame().frame_atom_counts(1), 1999);
  EXPECT_EQ(small.frame().frame_atom_counts(2), 1);
}

TEST(ZmatrixReader, FieldsMayStandAnywhereInTheirColumns) {
  // columns 1-9 centre, 10-23 slot, 24-35 x, 36-47 y, 48-59 z, then ignored
  const std::string fields[] = {"    1    ", "8             ", "     2      ", "        -1.5",
                                " .25        ", "  99 ignored"};
  std::string line;
  for (const std::string& field : fields) line += field;
  ASSERT_EQ(line.size() - fields[5].size(), 59u);
  line += "\n";
  ReaderSession rs;
  zmatrix_session(rs, heading() + under_heading + line + rule);
  rs.preread();
  rs.count_frames();
  rs.read_frame_number(1);
  ASSERT_EQ(rs.frame().atom_count, 1);
  EXPECT_EQ(rs.frame().atom_element(1), 8);
  EXPECT_FLOAT_EQ(rs.frame().atom_x(1), 2);
  EXPECT_FLOAT_EQ(rs.frame().atom_y(1), 1.5f);
  EXPECT_FLOAT_EQ(rs.frame().atom_z(1), 0.25f);
}

TEST(ZmatrixReader, SlotOutsideTheTableIsAnInputError) {
  ReaderSession rs;
  zmatrix_session(rs, heading() + under_heading + atom(1, 8, 0, 0, 0) + atom(2, 509, 0, 0, 0));
  EXPECT_EQ(input_error_of([&] { rs.preread(); }),
            "atomreel: input error in test.dat, line 7: frame 1, atom 2: element slot 509 is "
            "outside 1 to 508");
}

TEST(ZmatrixReader, MoreFramesThanBlocksEndsWithCoordinatesNotFound) {
  ReaderSession rs;
  zmatrix_session(rs, block(0) + end_mark);
  rs.settings().NFRAMEIN = 2;
  rs.preread();
  rs.start_pass();
  rs.read_frame_number(1);
  EXPECT_EQ(input_error_of([&] { rs.read_frame_number(2); }),
            "atomreel: input error in test.dat, line 9: frame 2: Coordinates not found (no "
            "further Z-matrix orientation block)");
  EXPECT_EQ(rs.console(), "Coordinates not found\n");
}

TEST(ZmatrixReader, PrereadGivesUpAfter20000LinesWithoutAHeading) {
  struct Case {
    int filler_lines;
    bool found;
  };
  for (const Case c : {Case{19999, true}, Case{20000, false}}) {
    SCOPED_TRACE(c.filler_lines);
    std::string text;
    for (int i = 0; i < c.filler_lines; ++i) text += " iteration\n";
    ReaderSession rs;
    zmatrix_session(rs, text + block(0));
    if (c.found) {
      EXPECT_EQ(rs.preread(), 1);
      continue;
    }
    EXPECT_EQ(input_error_of([&] { rs.preread(); }),
              "atomreel: input error in test.dat, line 20000: frame 1: Z-matrix not found in "
              "preread (20000 lines without an orientation block or the end mark)");
    EXPECT_EQ(rs.console(), "Z-matrix not found in preread\n");
  }
}

TEST(ZmatrixReader, EveryPassCountsTheBlocksToTheEndOfALongOutput) {
  // Ten blocks, each after 15000 lines of other output: far more lines than
  // any fixed limit of the count would let pass.
  std::string text;
  for (int f = 0; f < 10; ++f) {
    for (int i = 0; i < 15000; ++i) text += " iteration\n";
    text += block(static_cast<float>(f));
  }
  ReaderSession rs;
  zmatrix_session(rs, text + end_mark);
  EXPECT_EQ(rs.preread(), 10);
  EXPECT_EQ(rs.start_pass(), 10);
  for (int f = 1; f <= 10; ++f) {
    rs.read_frame_number(f);
    EXPECT_FLOAT_EQ(rs.frame().atom_x(1), static_cast<float>(f - 1));
  }
}

TEST(ZmatrixReader, MoreBlocksThanTheFrameCapacityWriteTheMessage) {
  struct Case {
    int format;
    int frames;
    bool message;
  };
  const Case cases[] = {
      {21, 10001, true}, {21, 10000, false}, {22, 10001, true}, {22, 10000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("INPUTFORMAT=" + std::to_string(c.format) + ", " + std::to_string(c.frames));
    const std::string one = c.format == 21 ? block(0) : "1\nframe\nO 0 0 0\n";
    std::string text;
    for (int f = 0; f < c.frames; ++f) text += one;
    ReaderSession rs;
    rs.settings().INPUTFORMAT = c.format;
    rs.input(text);
    EXPECT_EQ(rs.preread(), 10000);
    EXPECT_EQ(rs.console(), c.message ? " Input error: Too many frames (max 10000); --max-frames "
                                        "raises the limit\n"
                                      : "");
    EXPECT_EQ(rs.count_frames(), 10000);
  }
}

TEST(ZmatrixReader, BlockCutOffByTheEndOfTheOutputIsDropped) {
  // Two complete blocks (lines 1 to 16), then a third cut off: its heading is
  // line 17.
  const std::string heading_and_rule = heading() + rule;
  struct Case {
    const char* where;
    std::string cut;
  };
  const Case cases[] = {
      {"after the heading", heading()},
      {"under the heading", heading_and_rule},
      {"after an atom line", heading() + under_heading + atom(1, 8, 5, 0, 0)},
      {"before the closing rule",
       heading() + under_heading + atom(1, 8, 5, 0, 0) + atom(2, 1, 5.96f, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ReaderSession rs;
    zmatrix_session(rs, block(0) + block(1) + c.cut);
    EXPECT_EQ(rs.preread(), 2);
    EXPECT_EQ(rs.console(),
              "the last frame of test.dat is incomplete (line 17); showing the 2 complete "
              "frames\n");
    EXPECT_FLOAT_EQ(rs.frame().extents.xmax, 1.96f) << "nothing of the cut block is kept";
    EXPECT_EQ(rs.start_pass(), 2);
    for (int f = 1; f <= 2; ++f) {
      rs.read_frame_number(f);
      EXPECT_EQ(rs.frame().atom_count, 2);
    }
  }
}

TEST(ZmatrixReader, CutBlockAfterOneCompleteBlockAndAloneAsTheOnlyBlock) {
  ReaderSession one;
  zmatrix_session(one, block(0) + heading() + under_heading);
  EXPECT_EQ(one.preread(), 1);
  EXPECT_EQ(one.console(),
            "the last frame of test.dat is incomplete (line 9); showing the 1 complete frame\n");
  // No complete block at all: the pass has no frame, which the count says.
  ReaderSession none;
  zmatrix_session(none, heading() + under_heading + atom(1, 8, 0, 0, 0));
  EXPECT_EQ(none.preread(), 0);
  EXPECT_EQ(none.console(), "");
  EXPECT_EQ(input_error_of([&] { none.count_frames(); }),
            "atomreel: input error in test.dat: No frames found (no Z-matrix orientation block "
            "before the end mark)");
}

TEST(ZmatrixReader, PassOfMoreFramesThanCompleteBlocksStopsAtTheCutBlock) {
  ReaderSession rs;
  zmatrix_session(rs, block(0) + heading() + under_heading + atom(1, 8, 0, 0, 0));
  rs.settings().NFRAMEIN = 2;
  rs.preread();
  rs.start_pass();
  rs.read_frame_number(1);
  EXPECT_EQ(input_error_of([&] { rs.read_frame_number(2); }),
            "atomreel: input error in test.dat, line 14: frame 2: Coordinates not found (the "
            "last orientation block is incomplete)");
}

}  // namespace
}  // namespace atomreel
