// The LAMMPS text dump (INPUTFORMAT 28): the columns that give positions and
// elements, the box as the cell, the id order, the types and LAMMPSTYPES,
// the timestep as the title, a frame cut off at the end, the frame count
// before a pass and the messages of broken dumps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/errors.h"
#include "input/coordinate_test_support.h"
#include "input/coordinates.h"
#include "platform/text_source.h"
#include "settings/namelist.h"
#include "support/temp_dir.h"

namespace atomreel {
namespace {

using testing::input_error_of;
using testing::ReaderSession;

constexpr const char* cube_box = "ITEM: BOX BOUNDS pp pp pp\n0 10\n0 10\n0 10\n";

// One frame of a dump: its timestep, box item, column names and atom lines.
std::string dump_frame(long step, const std::string& columns, const std::vector<std::string>& atoms,
                       const std::string& box = cube_box) {
  std::string text = "ITEM: TIMESTEP\n" + std::to_string(step) + "\nITEM: NUMBER OF ATOMS\n" +
                     std::to_string(atoms.size()) + "\n" + box + "ITEM: ATOMS " + columns + "\n";
  for (const std::string& a : atoms) text += a + "\n";
  return text;
}

void dump(ReaderSession& rs, const std::string& text) {
  rs.settings().INPUTFORMAT = 28;
  rs.input(text);
}

// The pre-read and the first frame of a pass, as a run reads them.
void read_first_frame(ReaderSession& rs) {
  rs.preread();
  rs.start_pass();
  rs.read_frame_number(1);
}

// Stored coordinates have y negated; these give the file's own.
float file_y(const Frame& f, int i) { return -f.atom_y(i); }

void read_control(ReaderSession& rs, const std::string& text) {
  TextSource control;
  control.open_text(text, "run.ctl");
  read_cntrl_group(control, rs.settings(), rs->starting_view());
}

TEST(LammpsReader, TheColumnsGiveThePositionAndTheElement) {
  struct Case {
    const char* what;
    std::string columns;
    std::string atom;
    float x, y, z;
    int slot;
  };
  const Case cases[] = {
      {"dump custom with elements", "id type element x y z", "1 2 Cl 1.5 -2 3e-1", 1.5f, -2, 0.3f,
       17},
      {"unwrapped positions", "id element xu yu zu ix iy iz", "1 Na 12.5 -1 0 1 -1 0", 12.5f, -1, 0,
       11},
      {"scaled positions, fractions of the box", "id element xs ys zs", "1 O 0.25 0.5 1", 2.5f, 5,
       10, 8},
      {"scaled unwrapped positions", "id element xsu ysu zsu", "1 O 1.25 -0.5 0", 12.5f, -5, 0, 8},
      {"wrapped ones are taken before unwrapped", "id element xu yu zu x y z", "1 N 11 12 13 1 2 3",
       1, 2, 3, 7},
      {"columns before and after, tabs", "mass q vx element vy vz x y z fx",
       "16.0\t-0.8 1e3 O 0 0 4 5 6 0.1", 4, 5, 6, 8},
      {"the element column wins over the type", "type element x y z", "8 H 1 1 1", 1, 1, 1, 1},
      {"a symbol with a charge", "element x y z", "Fe2+ 0 0 0", 0, 0, 0, 26},
      {"numbers the one-pass reading declines", "element x y z", "C +1.5 1.5D1 .5", 1.5f, 15, 0.5f,
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderSession rs;
    dump(rs, dump_frame(0, c.columns, {c.atom}));
    read_first_frame(rs);
    const Frame& f = rs.frame();
    ASSERT_EQ(f.atom_count, 1);
    EXPECT_FLOAT_EQ(f.atom_x(1), c.x);
    EXPECT_FLOAT_EQ(file_y(f, 1), c.y);
    EXPECT_FLOAT_EQ(f.atom_z(1), c.z);
    EXPECT_EQ(f.atom_element(1), c.slot);
  }
}

// The bounds lines give the cell's corner and its vectors; a tilted box is
// written as the box that bounds it, so the tilts come off first.
TEST(LammpsReader, TheBoxIsTheCell) {
  struct Case {
    const char* what;
    std::string box;
    Vec3 origin, a, b, c;
  };
  const Case cases[] = {
      {"orthogonal",
       "ITEM: BOX BOUNDS pp pp pp\n-1 9\n2 5\n0.5 1.5\n",
       {-1, 2, 0.5f},
       {10, 0, 0},
       {0, 3, 0},
       {0, 0, 1}},
      {"an old dump without boundary flags",
       "ITEM: BOX BOUNDS\n0 4\n0 5\n0 6\n",
       {0, 0, 0},
       {4, 0, 0},
       {0, 5, 0},
       {0, 0, 6}},
      {"tilted, tilts of both signs",
       "ITEM: BOX BOUNDS xy xz yz pp pp pp\n-0.8 8.7 1.3\n0 8 -0.8\n0 7 0.9\n",
       {0, 0, 0},
       {7.4f, 0, 0},
       {1.3f, 7.1f, 0},
       {-0.8f, 0.9f, 7}},
      {"tilted, negative tilts",
       "ITEM: BOX BOUNDS xy xz yz ff ff ff\n-3 10 -1\n1 6 -2\n0 4 -2\n",
       {0, 3, 0},
       {10, 0, 0},
       {-1, 3, 0},
       {-2, -2, 4}},
      {"general triclinic: a vector and the origin's coordinate a line",
       "ITEM: BOX BOUNDS abc origin pp pp pp\n5 1 0 -1\n0 6 2 -2\n1 0 7 -3\n",
       {-1, -2, -3},
       {5, 1, 0},
       {0, 6, 2},
       {1, 0, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderSession rs;
    dump(rs, dump_frame(0, "element x y z", {"O 0 0 0"}, c.box));
    read_first_frame(rs);
    const Frame& f = rs.frame();
    ASSERT_EQ(f.frame_cell_given, 1);
    const Vec3 expected[4] = {c.origin, c.a, c.b, c.c};
    const Vec3 got[4] = {f.frame_cell_origin, f.frame_cell_vectors(1), f.frame_cell_vectors(2),
                         f.frame_cell_vectors(3)};
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k == 0 ? "origin" : "vector " + std::to_string(k));
      EXPECT_NEAR(got[k].x, expected[k].x, 1e-5);
      EXPECT_NEAR(got[k].y, expected[k].y, 1e-5);
      EXPECT_NEAR(got[k].z, expected[k].z, 1e-5);
    }
  }
}

// Scaled positions in a tilted box go along its vectors from its corner.
TEST(LammpsReader, ScaledPositionsFollowATiltedBox) {
  ReaderSession rs;
  dump(rs, dump_frame(0, "element xs ys zs", {"O 1 1 1", "O 0.5 0 0", "O 0 0 1"},
                      "ITEM: BOX BOUNDS xy xz yz pp pp pp\n-3 10 -1\n1 6 -2\n0 4 -2\n"));
  read_first_frame(rs);
  const Frame& f = rs.frame();
  // origin (0, 3, 0), a (10, 0, 0), b (-1, 3, 0), c (-2, -2, 4)
  const float expected[3][3] = {{7, 4, 4}, {5, 3, 0}, {-2, 1, 4}};
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(f.atom_x(i), expected[i - 1][0], 1e-5);
    EXPECT_NEAR(file_y(f, i), expected[i - 1][1], 1e-5);
    EXPECT_NEAR(f.atom_z(i), expected[i - 1][2], 1e-5);
  }
}

// Atoms come in any order; sorted by id, each keeps its place in every
// frame, so a frame read afresh and one read in another order agree.
TEST(LammpsReader, AtomsTakeThePlaceOfTheirId) {
  ReaderSession rs;
  dump(rs, dump_frame(0, "id element x y z", {"3 N 3 0 0", "1 O 1 0 0", "2 H 2 0 0"}) +
               dump_frame(10, "element id x y z", {"H 2 2.5 0 0", "N 3 3.5 0 0", "O 1 1.5 0 0"}));
  EXPECT_EQ(rs.preread(), 2);
  EXPECT_EQ(rs.start_pass(), 2);
  struct Expected {
    float x;
    int slot;
    const char* label;
  };
  const Expected frames[2][3] = {{{1, 8, "O   "}, {2, 1, "H   "}, {3, 7, "N   "}},
                                 {{1.5f, 8, "O   "}, {2.5f, 1, "H   "}, {3.5f, 7, "N   "}}};
  for (int frame = 1; frame <= 2; ++frame) {
    rs.read_frame_number(frame);
    for (int i = 1; i <= 3; ++i) {
      SCOPED_TRACE("frame " + std::to_string(frame) + ", atom " + std::to_string(i));
      const Expected& e = frames[frame - 1][i - 1];
      EXPECT_FLOAT_EQ(rs.frame().atom_x(i), e.x);
      EXPECT_EQ(rs.frame().atom_element(i), e.slot);
      EXPECT_EQ(rs.frame().atom_label(i).view(), e.label);
    }
  }
}

// Frame stepping shows the frames from the scratch file: in id order too.
TEST(LammpsReader, TheScratchFileHoldsTheFramesInIdOrder) {
  ReaderSession rs;
  rs.settings().IUSEDIRECT = 1;
  dump(rs, dump_frame(0, "id element x y z", {"2 H 2 0 0", "1 O 1 0 0"}) +
               dump_frame(10, "id element x y z", {"2 H 2.5 0 0", "1 O 1.5 0 0"}));
  EXPECT_EQ(rs.preread(), 2);
  rs.read_stored_frame(2);
  ASSERT_EQ(rs.frame().atom_count, 2);
  EXPECT_FLOAT_EQ(rs.frame().atom_x(1), 1.5f);
  EXPECT_EQ(rs.frame().atom_element(1), 8);
  EXPECT_FLOAT_EQ(rs.frame().atom_x(2), 2.5f);
}

// Without an id column the file's order stands.
TEST(LammpsReader, WithoutIdsTheFileOrderStands) {
  ReaderSession rs;
  dump(rs, dump_frame(0, "element x y z", {"N 3 0 0", "O 1 0 0"}));
  read_first_frame(rs);
  EXPECT_EQ(rs.frame().atom_element(1), 7);
  EXPECT_FLOAT_EQ(rs.frame().atom_x(2), 1);
}

TEST(LammpsReader, LammpsTypesFromAControlFileNameTheTypes) {
  ReaderSession rs;
  read_control(rs, " $CNTRL\n LAMMPSTYPES = 'O', 'h', 'Na+', LAMMPSTYPES(5) = 'Fe_pv'\n $END\n");
  dump(rs, dump_frame(0, "id type x y z", {"1 1 0 0 0", "2 2 1 0 0", "3 3 2 0 0", "4 5 3 0 0"}));
  read_first_frame(rs);
  const int slots[4] = {8, 1, 11, 26};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(rs.frame().atom_element(i), slots[i - 1]) << i;
  EXPECT_EQ(rs.console(), "");
}

// A type nobody named is shown as the element of its number, with one
// warning for the whole run that names the first such type.
TEST(LammpsReader, UnnamedTypesAreShownAsTheirNumberWithOneWarning) {
  ReaderSession rs;
  rs.settings().LAMMPSTYPES(1).assign("O");
  dump(rs, dump_frame(0, "id type x y z", {"1 1 0 0 0", "2 3 1 0 0", "3 2 2 0 0"}) +
               dump_frame(1, "id type x y z", {"1 1 0 0 0", "2 4 1 0 0", "3 2 2 0 0"}));
  EXPECT_EQ(rs.preread(), 2);
  EXPECT_EQ(rs.console(),
            "test.dat gives atom types without elements (type 3 first): type n is shown as "
            "element n; LAMMPSTYPES = 'O', 'H', ... names the types\n");
  rs.start_pass();
  rs.read_frame_number(1);
  rs.read_frame_number(2);
  const int slots[3] = {8, 4, 2};
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(rs.frame().atom_element(i), slots[i - 1]) << i;
  EXPECT_EQ(rs.console().find("type 3 first"), rs.console().rfind("type 3 first"));
}

TEST(LammpsReader, NeitherElementNorTypeShowsElementOneWithTheWarning) {
  ReaderSession rs;
  dump(rs, dump_frame(0, "id x y z", {"1 0 0 0", "2 1 0 0"}));
  read_first_frame(rs);
  EXPECT_EQ(rs.frame().atom_element(2), 1);
  EXPECT_EQ(rs.console(),
            "test.dat gives neither elements nor types: type n is shown as element n; "
            "LAMMPSTYPES = 'O', 'H', ... names the types\n");
}

TEST(LammpsReader, TheTimestepIsTheTitleWithFrameTexts) {
  for (int frame_text : {0, 1}) {
    SCOPED_TRACE(frame_text);
    ReaderSession rs;
    rs.settings().IFRAMETEXT = frame_text;
    dump(rs, dump_frame(0, "element x y z", {"O 0 0 0"}) +
                 dump_frame(12345678901, "element x y z", {"O 0 0 0"}));
    rs.preread();
    rs.start_pass();
    rs.read_frame_number(1);
    rs.read_frame_number(2);
    EXPECT_EQ(rs.frame().frame_title.trimmed(), frame_text == 1 ? "timestep 12345678901" : "");
  }
}

// Units and time items before the timestep are passed over; units that are
// not angstrom are named, as the lengths are taken as angstrom all the same.
TEST(LammpsReader, UnitsAndTimeItemsComeBeforeTheTimestep) {
  struct Case {
    const char* units;
    const char* console;
  };
  const Case cases[] = {
      {"real", ""},
      {"metal", ""},
      {"lj", "test.dat is in LAMMPS 'lj' units: its lengths are shown as angstrom\n"},
      {"nano", "test.dat is in LAMMPS 'nano' units: its lengths are shown as angstrom\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    ReaderSession rs;
    dump(rs, std::string("ITEM: UNITS\n") + c.units + "\nITEM: TIME\n0.5\n" +
                 dump_frame(0, "element x y z", {"O 1 2 3"}) + "ITEM: TIME\n1.0\n" +
                 dump_frame(1, "element x y z", {"O 4 5 6"}));
    EXPECT_EQ(rs.preread(), 2);
    EXPECT_EQ(rs.console(), c.console);
    EXPECT_EQ(rs.start_pass(), 2);
    rs.read_frame_number(1);
    rs.read_frame_number(2);
    EXPECT_FLOAT_EQ(rs.frame().atom_x(1), 4);
  }
}

const std::string two_frames = dump_frame(0, "id element x y z", {"1 O 0 0 0", "2 H 1 0 0"}) +
                               dump_frame(100, "id element x y z", {"1 O 0 0 1", "2 H 1 0 1"});

// A dump still being written: its last frame, cut anywhere, is dropped
// with one warning naming the line where it began, and the count before
// every pass is of the same complete frames.
TEST(LammpsReader, ALastFrameCutOffIsDroppedWithOneWarning) {
  const std::string third = dump_frame(200, "id element x y z", {"1 O 0 0 2", "2 H 1 0 2"});
  struct Case {
    const char* what;
    std::string tail;
  };
  const Case cases[] = {
      {"only ITEM: TIMESTEP", "ITEM: TIMESTEP\n"},
      {"a time item before it", "ITEM: TIME\n"},
      {"inside the box", third.substr(0, third.find("0 10\n0 10") + 5)},
      {"a box line cut", third.substr(0, third.find("0 10\n0 10") + 6)},
      {"the column names cut", third.substr(0, third.find("ATOMS id") + 8)},
      {"no atom line", third.substr(0, third.find("1 O"))},
      {"after one atom", third.substr(0, third.find("2 H"))},
      {"in the middle of the last atom line", third.substr(0, third.find("2 H") + 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderSession rs;
    dump(rs, two_frames + c.tail);
    EXPECT_EQ(rs.preread(), 2);
    EXPECT_EQ(
        rs.console(),
        "the last frame of test.dat is incomplete (line 23); showing the 2 complete frames\n");
    EXPECT_EQ(rs.start_pass(), 2);
    rs.read_frame_number(1);
    rs.read_frame_number(2);
    EXPECT_FLOAT_EQ(rs.frame().atom_z(2), 1);
  }
}

// A last atom line that lacks only its line end is whole.
TEST(LammpsReader, ALastLineWithoutItsLineEndCompletesTheFrame) {
  ReaderSession rs;
  std::string text = two_frames;
  text.pop_back();
  dump(rs, text);
  EXPECT_EQ(rs.preread(), 2);
  EXPECT_EQ(rs.console(), "");
  EXPECT_EQ(rs.start_pass(), 2);
}

TEST(LammpsReader, CounterCountsTheFramesThePreReadKeeps) {
  struct Case {
    const char* what;
    std::string text;
    int frames;
  };
  const std::string one = dump_frame(0, "element x y z", {"O 0 0 0"});
  const std::string empty = dump_frame(1, "element x y z", {});
  const Case cases[] = {
      {"one frame", one, 1},
      {"a frame of no atoms between", one + empty + one, 3},
      {"frames of different sizes",
       one + dump_frame(1, "element x y z", {"O 0 0 0", "H 1 0 0", "H 0 1 0"}) + one, 3},
      {"blank lines at the end", one + one + "\n\n", 2},
      {"a last frame of no atoms cut at its names", one + empty.substr(0, empty.size() - 1), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderSession rs;
    dump(rs, c.text);
    EXPECT_EQ(rs.preread(), c.frames);
    EXPECT_EQ(rs.count_frames(), c.frames);
  }
  ReaderSession rs;
  dump(rs, "\n");
  EXPECT_EQ(input_error_of([&] { rs.count_frames(); }),
            "atomreel: input error in test.dat: No frames found (no complete frame of a LAMMPS "
            "dump)");
}

TEST(LammpsReader, BrokenDumpsNameTheLineAndWhatWasExpected) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const std::string head = "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n2\n" + std::string(cube_box);
  const Case cases[] = {
      {"not a dump", "some notes\n",
       "line 1: frame 1: 'ITEM: TIMESTEP' expected, found 'some notes'"},
      {"a timestep that is no number", "ITEM: TIMESTEP\nten\n",
       "line 2: frame 1: timestep expected, found 'ten'"},
      {"the atom count missing", "ITEM: TIMESTEP\n0\nITEM: BOX BOUNDS pp pp pp\n",
       "line 3: frame 1: 'ITEM: NUMBER OF ATOMS' expected, found 'ITEM: BOX BOUNDS pp pp pp'"},
      {"a negative atom count", "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n-2\n",
       "line 4: frame 1: atom count -2 is negative"},
      {"more atoms than a frame holds", "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n1601\n",
       "line 4: frame 1: 1601 atoms do not fit in a frame (max 1600); --max-atoms raises the "
       "limit"},
      {"a bounds line short of its tilt",
       "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n2\nITEM: BOX BOUNDS xy xz yz pp pp pp\n0 1\n",
       "line 6: frame 1: ITEM: BOX BOUNDS: 'lo hi tilt' expected, found '0 1'"},
      {"no position columns", head + "ITEM: ATOMS id type vx vy vz\n",
       "line 9: frame 1: ITEM: ATOMS names no positions (x y z, xu yu zu, xs ys zs or xsu ysu "
       "zsu), found 'ITEM: ATOMS id type vx vy vz'"},
      {"a bad real", head + "ITEM: ATOMS id element x y z\n1 O 0 0 0\n2 H 1 nan 0\n",
       "line 11: frame 1, atom 2: Bad real 'nan' in column y"},
      {"a bad id", head + "ITEM: ATOMS id element x y z\n1.5 O 0 0 0\n",
       "line 10: frame 1, atom 1: Bad integer '1.5' in column id"},
      {"a short atom line", head + "ITEM: ATOMS id element x y z\n1 O 0 0\n",
       "line 10: frame 1, atom 1: 5 columns expected, found '1 O 0 0'"},
      {"fewer atom lines than the count",
       head + "ITEM: ATOMS id element x y z\n1 O 0 0 0\nITEM: TIMESTEP\n",
       "line 11: frame 1, atom 2: atom line expected, found 'ITEM: TIMESTEP'; the frame has fewer "
       "atom lines than its ITEM: NUMBER OF ATOMS (2)"},
      {"an unknown element", head + "ITEM: ATOMS element x y z\nXq 0 0 0\n",
       "line 10: frame 1, atom 1: unknown element 'Xq' in the element column"},
      {"type 0", head + "ITEM: ATOMS type x y z\n0 0 0 0\n",
       "line 10: frame 1, atom 1: atom type 0 is no LAMMPS type (1 or more)"},
      {"a type beyond those LAMMPSTYPES names", head + "ITEM: ATOMS type x y z\n101 0 0 0\n",
       "line 10: frame 1, atom 1: atom type 101 has no element: the dump has no element column "
       "and LAMMPSTYPES names types 1 to 100 only"},
      {"the first frame cut short", head + "ITEM: ATOMS element x y z\nO 0 0 0\n",
       "line 10: frame 1, atom 2: the input ends after 1 of the 2 atoms of the frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderSession rs;
    dump(rs, c.text);
    EXPECT_EQ(input_error_of([&] { rs.preread(); }),
              std::string("atomreel: input error in test.dat, ") + c.message);
  }
}

TEST(LammpsReader, ALammpsTypeThatNamesNoElementIsRefused) {
  ReaderSession rs;
  rs.settings().LAMMPSTYPES(2).assign("Xq");
  dump(rs, dump_frame(0, "type x y z", {"1 0 0 0", "2 0 0 0"}));
  EXPECT_EQ(input_error_of([&] { rs.preread(); }),
            "atomreel: input error in test.dat, line 11: frame 1, atom 2: LAMMPSTYPES(2) = 'Xq' "
            "names no element");
}

// A dump on standard input: the pre-read keeps the first frame, each pass
// reads the next, and the end of the stream where a frame would begin ends
// the run.
TEST(LammpsReader, AStreamGoesOnFrameByFrame) {
  ReaderSession rs;
  rs.settings().IREADSTDINP = 1;
  rs.settings().IUSEDIRECT = 2;
  dump(rs, two_frames + "\n");
  rs.preread();
  EXPECT_FLOAT_EQ(rs.frame().atom_z(2), 0);
  EXPECT_TRUE(read_frame(rs.settings(), rs.frame(), rs->units, 1));
  EXPECT_FLOAT_EQ(rs.frame().atom_z(2), 1);
  EXPECT_FALSE(read_frame(rs.settings(), rs.frame(), rs->units, 1));
}

// NFRAMEIN reads that many frames; a pass that asks for more than the dump
// holds ends in an input error, as for the other layouts.
TEST(LammpsReader, NframeinTakesTheFirstFrames) {
  ReaderSession rs;
  rs.settings().NFRAMEIN = 1;
  dump(rs, two_frames);
  EXPECT_EQ(rs.preread(), 1);
  rs.settings().NFRAMEIN = 3;
  rs.start_pass();
  rs.read_frame_number(1);
  rs.read_frame_number(2);
  EXPECT_EQ(input_error_of([&] { rs.read_frame_number(3); }),
            "atomreel: input error in test.dat, line 22: frame 3: End of file ('ITEM: TIMESTEP' "
            "expected)");
}

// ---- the fixtures: dumps in the layouts LAMMPS writes ----

std::string fixture_path(const std::string& name) {
  return std::string(ATOMREEL_TEST_DATA) + "/formats/" + name;
}

// The frames of a fixture, read as a pass reads them.
std::vector<std::vector<float>> frames_of(const std::string& name,
                                          const std::string& control = "") {
  ReaderSession rs;
  rs.settings().INPUTFORMAT = 28;
  if (!control.empty()) read_control(rs, control);
  EXPECT_TRUE(rs->units.coordinate.open_file(fixture_path(name)));
  const int frames = rs.preread();
  EXPECT_EQ(rs.start_pass(), frames);
  std::vector<std::vector<float>> out;
  for (int f = 1; f <= frames; ++f) {
    rs.read_frame_number(f);
    std::vector<float> values;
    for (int i = 1; i <= rs.frame().atom_count; ++i) {
      values.insert(values.end(), {rs.frame().atom_x(i), rs.frame().atom_y(i), rs.frame().atom_z(i),
                                   static_cast<float>(rs.frame().atom_element(i))});
    }
    out.push_back(values);
  }
  return out;
}

void expect_same_frames(const std::vector<std::vector<float>>& a,
                        const std::vector<std::vector<float>>& b, float tolerance) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t f = 0; f < a.size(); ++f) {
    ASSERT_EQ(a[f].size(), b[f].size()) << "frame " << f + 1;
    for (std::size_t k = 0; k < a[f].size(); ++k) {
      EXPECT_NEAR(a[f][k], b[f][k], tolerance) << "frame " << f + 1 << ", value " << k;
    }
  }
}

// The same frames written with positions, scaled positions, types only and
// a tilted box read as the same atoms in the same order.
TEST(LammpsReader, EveryLayoutOfTheSameFramesReadsAlike) {
  const std::string types = " $CNTRL\n LAMMPSTYPES = 'O', 'H', 'Na', 'Cl'\n $END\n";
  const auto plain = frames_of("dump_element.lammpstrj");
  ASSERT_EQ(plain.size(), 3u);
  ASSERT_EQ(plain[0].size(), 14u * 4);
  EXPECT_EQ(plain[0][3], 8);    // atom 1 is an oxygen
  EXPECT_EQ(plain[0][55], 17);  // atom 14 the chloride
  expect_same_frames(frames_of("dump_scaled.lammpstrj", types), plain, 2e-5f);
  expect_same_frames(frames_of("dump_types_only.lammpstrj", types), plain, 0);
  expect_same_frames(frames_of("dump_triclinic_scaled.lammpstrj", types),
                     frames_of("dump_triclinic.lammpstrj"), 2e-5f);
}

}  // namespace
}  // namespace atomreel
