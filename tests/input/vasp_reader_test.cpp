// VASP files: a POSCAR or CONTCAR (INPUTFORMAT 29) and an XDATCAR (30). The
// scale in its three forms, the symbols (with suffixes, or missing in VASP 4
// files), Direct and Cartesian positions, the cell, the frame titles, the
// blocks of an XDATCAR with a fixed and a variable cell, a last block cut
// off, the count before a pass and the messages of broken files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors.h"
#include "input/coordinate_test_support.h"
#include "input/coordinates.h"

namespace atomreel {
namespace {

using testing::input_error_of;
using testing::ReaderSession;

// A POSCAR head of a cubic cell of side 2 (before the scale).
std::string head(const std::string& scale, const std::string& symbols, const std::string& counts,
                 const std::string& comment = "test cell") {
  std::string text = comment + "\n" + scale + "\n2 0 0\n0 2 0\n0 0 2\n";
  if (!symbols.empty()) text += symbols + "\n";
  return text + counts + "\n";
}

void vasp(ReaderSession& rs, int format, const std::string& text) {
  rs.settings().INPUTFORMAT = format;
  rs.input(text);
}

void read_first_frame(ReaderSession& rs) {
  rs.preread();
  rs.start_pass();
  rs.read_frame_number(1);
}

// The file's own y: stored coordinates have y negated.
float file_y(const Frame& f, int i) { return -f.atom_y(i); }

void expect_vector(const Vec3& v, Vec3 expected) {
  EXPECT_NEAR(v.x, expected.x, 1e-5);
  EXPECT_NEAR(v.y, expected.y, 1e-5);
  EXPECT_NEAR(v.z, expected.z, 1e-5);
}

// The scale multiplies the lattice and Cartesian positions; direct positions
// are fractions of the scaled vectors.
TEST(VaspReader, TheScaleSizesTheCellAndCartesianPositions) {
  struct Case {
    const char* what;
    std::string scale;
    Vec3 sides;      // of the cubic cell of side 2, scaled
    Vec3 cartesian;  // the position "1 1 1" in Cartesian coordinates
  };
  const Case cases[] = {
      {"one", "1.0", {2, 2, 2}, {1, 1, 1}},
      {"a factor", "1.5", {3, 3, 3}, {1.5f, 1.5f, 1.5f}},
      {"the volume: 64 for a cell of 8", "-64", {4, 4, 4}, {2, 2, 2}},
      {"three factors, for x, y and z", "1 2 3", {2, 4, 6}, {1, 2, 3}},
      {"a comment after the factor", "0.5 ! scale", {1, 1, 1}, {0.5f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderSession direct;
    vasp(direct, 29, head(c.scale, "O", "1") + "Direct\n0.5 0.5 0.5\n");
    read_first_frame(direct);
    const Frame& f = direct.frame();
    ASSERT_EQ(f.frame_cell_given, 1);
    expect_vector(f.frame_cell_origin, {0, 0, 0});
    expect_vector(f.frame_cell_vectors(1), {c.sides.x, 0, 0});
    expect_vector(f.frame_cell_vectors(2), {0, c.sides.y, 0});
    expect_vector(f.frame_cell_vectors(3), {0, 0, c.sides.z});
    expect_vector({f.atom_x(1), file_y(f, 1), f.atom_z(1)},
                  {c.sides.x / 2, c.sides.y / 2, c.sides.z / 2});
    ReaderSession cartesian;
    vasp(cartesian, 29, head(c.scale, "O", "1") + "Cartesian\n1 1 1\n");
    read_first_frame(cartesian);
    const Frame& g = cartesian.frame();
    expect_vector({g.atom_x(1), file_y(g, 1), g.atom_z(1)}, c.cartesian);
  }
}

TEST(VaspReader, DirectPositionsGoAlongATiltedLattice) {
  ReaderSession rs;
  vasp(rs, 29,
       "hexagonal\n1.0\n3 0 0\n-1.5 2.598076 0\n0 0 5\nZn O\n1 1\nDirect\n"
       "0.3333333 0.6666667 0\n1 1 0.5\n");
  read_first_frame(rs);
  const Frame& f = rs.frame();
  EXPECT_NEAR(f.atom_x(1), 0, 1e-5);
  EXPECT_NEAR(file_y(f, 1), 1.732051f, 1e-5);
  EXPECT_NEAR(f.atom_x(2), 1.5f, 1e-5);
  EXPECT_NEAR(file_y(f, 2), 2.598076f, 1e-5);
  EXPECT_NEAR(f.atom_z(2), 2.5f, 1e-5);
  expect_vector(f.frame_cell_vectors(2), {-1.5f, 2.598076f, 0});
}

// The symbols line and the counts give every atom its element, in order;
// a symbol may carry a suffix. VASP 4 files have no symbols line: the
// comment names the elements when it begins with enough symbols.
TEST(VaspReader, SymbolsAndCountsGiveTheElements) {
  struct Case {
    const char* what;
    std::string head;
    std::vector<int> slots;
    std::string console;
  };
  const std::string no_symbols =
      "test.dat names no elements (a VASP 4 head, without the symbols line): its 2 species are "
      "shown as elements 1 to 2; a line of symbols after the lattice names them\n";
  const Case cases[] = {
      {"VASP 5", head("1", "Ti O", "1 2"), {22, 8, 8}, ""},
      {"suffixes of potentials", head("1", "Fe_pv O_s H/3a9f", "1 1 1"), {26, 8, 1}, ""},
      {"symbols in any case", head("1", "ti cl", "1 1"), {22, 17}, ""},
      {"VASP 4, the symbols in the comment", head("1", "", "2 1", " O Ti "), {8, 8, 22}, ""},
      {"VASP 4, more words in the comment",
       head("1", "", "1 1", "Si C bulk, relaxed"),
       {14, 6},
       ""},
      {"VASP 4, no symbols", head("1", "", "1 2", "rutile, relaxed"), {1, 2, 2}, no_symbols},
      {"VASP 4, too few symbols", head("1", "", "1 1", "Ti dioxide"), {1, 2}, no_symbols},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderSession rs;
    std::string text = c.head + "Direct\n";
    for (std::size_t i = 0; i < c.slots.size(); ++i) text += "0 0 0.1\n";
    vasp(rs, 29, text);
    read_first_frame(rs);
    ASSERT_EQ(rs.frame().atom_count, static_cast<int>(c.slots.size()));
    for (int i = 1; i <= rs.frame().atom_count; ++i) {
      EXPECT_EQ(rs.frame().atom_element(i), c.slots[static_cast<std::size_t>(i - 1)]) << i;
    }
    EXPECT_EQ(rs.console(), c.console);
  }
}

// The line after the counts: Selective dynamics, then the letter that says
// Direct or Cartesian; what follows a position on its line is not read.
TEST(VaspReader, SelectiveDynamicsAndTheCoordinatesLetter) {
  struct Case {
    std::string lines;
    float x;  // of the position "0.5 0 0"
  };
  const Case cases[] = {
      {"Direct", 1},
      {"direct", 1},
      {"D", 1},
      {"Selective dynamics\nDirect", 1},
      {"selective\nCartesian", 0.5f},
      {"cartesian", 0.5f},
      {"Kartesisch", 0.5f},
      {"k", 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    ReaderSession rs;
    vasp(rs, 29, head("1", "O", "1") + c.lines + "\n0.5 0 0 T T F\n");
    read_first_frame(rs);
    EXPECT_FLOAT_EQ(rs.frame().atom_x(1), c.x);
  }
}

// A CONTCAR: the positions, then a blank line and the velocities, which are
// no frame.
TEST(VaspReader, AContcarIsOneFrameWhateverFollowsItsPositions) {
  ReaderSession rs;
  rs.settings().IUSEDIRECT = 1;
  rs.settings().IFRAMETEXT = 1;
  vasp(rs, 29,
       head("1", "O H", "1 1", "  water in a box  ") +
           "Direct\n0 0 0\n0.5 0 0\n\n0.1 0.2 0.3\n0.1 0.2 0.3\n");
  EXPECT_EQ(rs.preread(), 1);
  EXPECT_EQ(rs.start_pass(), 1);
  rs.read_frame_number(1);
  EXPECT_EQ(rs.frame().frame_title.trimmed(), "water in a box");
  rs.read_stored_frame(1);
  ASSERT_EQ(rs.frame().atom_count, 2);
  EXPECT_FLOAT_EQ(rs.frame().atom_x(2), 1);
  EXPECT_EQ(rs.frame().atom_element(2), 1);
}

TEST(VaspReader, BrokenPoscarsNameTheLineAndWhatWasExpected) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"no scale", "cell\nscale\n", "line 2: frame 1: scale factor expected, found 'scale'"},
      {"a scale of 0", "cell\n0.0\n", "line 2: frame 1: the scale factor is 0"},
      {"a negative one of three scales", "cell\n1 -1 1\n",
       "line 2: frame 1: three scale factors must all be positive, found '1 -1 1'"},
      {"a short lattice vector", "cell\n1\n2 0 0\n0 2\n",
       "line 4: frame 1: lattice vector 2: three reals expected, found '0 2'"},
      {"a volume of a flat cell", "cell\n-8\n2 0 0\n0 2 0\n0 0 0\nO\n1\nDirect\n0 0 0\n",
       "line 7: frame 1: the lattice vectors span no volume for the scale to give"},
      {"an unknown symbol", head("1", "O Xq", "1 1"),
       "line 6: frame 1: unknown element symbol 'Xq' in the symbols line"},
      {"fewer counts than symbols", head("1", "O H", "2"),
       "line 7: frame 1: 2 atom counts expected (one for each symbol), found '2'"},
      {"no counts", head("1", "O H", "many"),
       "line 7: frame 1: atom counts expected, found 'many'"},
      {"a negative count", head("1", "O", "-1"), "line 7: frame 1: atom count -1 is negative"},
      {"no atoms", head("1", "O", "0"), "line 7: frame 1: the atom counts give no atoms"},
      {"more atoms than a frame holds", head("1", "O", "1601"),
       "line 7: frame 1: 1601 atoms do not fit in a frame (max 1600); --max-atoms raises the "
       "limit"},
      {"no coordinates line", head("1", "O", "1") + "0 0 0\n",
       "line 8: frame 1: 'Direct' or 'Cartesian' expected, found '0 0 0'"},
      {"the head cut short", head("1", "O", "1"),
       "line 7: frame 1: the input ends inside the POSCAR's head"},
      {"a bad position", head("1", "O H", "1 1") + "Direct\n0 0 0\n0 x 0\n",
       "line 10: frame 1, atom 2: 'x y z' expected, found '0 x 0'"},
      {"fewer positions than atoms", head("1", "O H", "1 2") + "Direct\n0 0 0\n0 0 1\n",
       "line 10: frame 1, atom 3: the input ends after 2 of the 3 atoms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderSession rs;
    vasp(rs, 29, c.text);
    EXPECT_EQ(input_error_of([&] { rs.preread(); }),
              std::string("atomreel: input error in test.dat, ") + c.message);
  }
  ReaderSession empty;
  vasp(empty, 29, "");
  EXPECT_EQ(input_error_of([&] { empty.preread(); }),
            "atomreel: input error in test.dat: frame 1: End of file (the comment line of a POSCAR "
            "expected)");
}

// ---- XDATCAR ----

std::string block(int n, const std::string& positions) {
  return "Direct configuration=" + std::string(5, ' ') + std::to_string(n) + "\n" + positions;
}

const std::string fixed_cell = head("1", "O H", "1 1", "water run") +
                               block(1, "0 0 0\n0.25 0 0\n") + block(2, "0 0 0.5\n0.25 0 0.5\n") +
                               block(3, "0 0.5 0\n0.25 0.5 0\n");

TEST(VaspReader, EveryConfigurationOfAnXdatcarIsAFrame) {
  ReaderSession rs;
  rs.settings().IFRAMETEXT = 1;
  vasp(rs, 30, fixed_cell);
  EXPECT_EQ(rs.preread(), 3);
  EXPECT_EQ(rs.start_pass(), 3);
  const float z[3] = {0, 1, 0};
  const float y[3] = {0, 0, 1};
  for (int f = 1; f <= 3; ++f) {
    SCOPED_TRACE(f);
    rs.read_frame_number(f);
    ASSERT_EQ(rs.frame().atom_count, 2);
    EXPECT_EQ(rs.frame().atom_element(1), 8);
    EXPECT_EQ(rs.frame().atom_element(2), 1);
    EXPECT_FLOAT_EQ(rs.frame().atom_x(2), 0.5f);
    EXPECT_FLOAT_EQ(file_y(rs.frame(), 2), y[f - 1]);
    EXPECT_FLOAT_EQ(rs.frame().atom_z(1), z[f - 1]);
    EXPECT_EQ(rs.frame().frame_cell_given, 1);
    EXPECT_EQ(rs.frame().frame_title.trimmed(),
              "configuration " + std::to_string(f) + ": water run");
  }
}

// With a variable cell the head comes before every block: each frame has
// its own cell (and the comment of its own head).
TEST(VaspReader, AVariableCellGivesEachFrameItsCell) {
  const std::string text = head("1", "O", "1", "step") + block(1, "0.5 0.5 0.5\n") +
                           head("1.5", "O", "1", "step") + block(2, "0.5 0.5 0.5\n") +
                           head("2", "O", "1", "step") + block(3, "0.5 0.5 0.5\n");
  ReaderSession rs;
  rs.settings().IUSEDIRECT = 1;
  vasp(rs, 30, text);
  EXPECT_EQ(rs.preread(), 3);
  EXPECT_EQ(rs.start_pass(), 3);
  for (int f = 1; f <= 3; ++f) {
    SCOPED_TRACE(f);
    rs.read_frame_number(f);
    const float side = 2 * (1 + 0.5f * static_cast<float>(f - 1));
    expect_vector(rs.frame().frame_cell_vectors(3), {0, 0, side});
    EXPECT_FLOAT_EQ(rs.frame().atom_x(1), side / 2);
  }
  rs.read_stored_frame(2);
  EXPECT_FLOAT_EQ(rs.frame().atom_z(1), 1.5f);
}

// An XDATCAR still being written: its last block, cut anywhere, is dropped
// with one warning naming the line where it began.
TEST(VaspReader, ALastConfigurationCutOffIsDroppedWithOneWarning) {
  const std::string two =
      head("1", "O H", "1 1") + block(1, "0 0 0\n0.25 0 0\n") + block(2, "0 0 0.5\n0.25 0 0.5\n");
  const std::string third = block(3, "0 0.5 0\n0.25 0.5 0\n");
  const std::string next_head = head("1", "O H", "1 1");
  struct Case {
    const char* what;
    std::string tail;
  };
  const Case cases[] = {
      {"only the configuration line", third.substr(0, third.find('\n') + 1)},
      {"the configuration line cut", third.substr(0, 10)},
      {"one of two positions", third.substr(0, third.find("0.25"))},
      {"in the middle of the last position", third.substr(0, third.size() - 4)},
      {"a repeated head cut", next_head.substr(0, next_head.find("0 0 2"))},
      {"a repeated head without its block", next_head},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderSession rs;
    vasp(rs, 30, two + c.tail);
    EXPECT_EQ(rs.preread(), 2);
    EXPECT_EQ(
        rs.console(),
        "the last frame of test.dat is incomplete (line 14); showing the 2 complete frames\n");
    EXPECT_EQ(rs.start_pass(), 2);
    rs.read_frame_number(1);
    rs.read_frame_number(2);
    EXPECT_FLOAT_EQ(rs.frame().atom_z(2), 1);
  }
}

TEST(VaspReader, CounterCountsTheConfigurationsThePreReadKeeps) {
  struct Case {
    const char* what;
    std::string text;
    int frames;
  };
  const std::string variable =
      head("1", "O", "1") + block(1, "0 0 0\n") + head("1", "O", "1") + block(2, "0 0 0\n");
  std::string unterminated = fixed_cell;
  unterminated.pop_back();
  const Case cases[] = {
      {"a fixed cell", fixed_cell, 3},
      {"a variable cell", variable, 2},
      {"a VASP 4 head", head("1", "", "1", "O") + block(1, "0 0 0\n") + block(2, "0 0 0\n"), 2},
      {"blank lines between blocks and at the end",
       head("1", "O", "1") + block(1, "0 0 0\n") + "\n" + block(2, "0 0 0\n") + "\n\n", 2},
      {"a last position line without its line end", unterminated, 3},
      {"a Cartesian configuration", head("1", "O", "1") + "Cartesian configuration= 1\n0 0 0\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderSession rs;
    vasp(rs, 30, c.text);
    EXPECT_EQ(rs.preread(), c.frames);
    EXPECT_EQ(rs.count_frames(), c.frames);
    EXPECT_EQ(rs.console(), "");
  }
  ReaderSession rs;
  vasp(rs, 30, head("1", "O", "1"));
  EXPECT_EQ(input_error_of([&] { rs.count_frames(); }),
            "atomreel: input error in test.dat: No frames found (no complete configuration of an "
            "XDATCAR)");
}

TEST(VaspReader, BrokenXdatcarsNameTheLineAndWhatWasExpected) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"no head before the first block", block(1, "0 0 0\n"),
       "line 1: frame 1: the head (comment, scale, lattice, symbols, counts) is missing before "
       "'Direct configuration=     1'"},
      {"positions where the block line belongs", head("1", "O", "1") + "0 0 0\n",
       "line 8: frame 1: 'Direct configuration=' expected, found '0 0 0'"},
      {"a bad position", head("1", "O", "1") + block(1, "0 0 0\n") + block(2, "0 0 a\n"),
       "line 11: frame 2, atom 1: 'x y z' expected, found '0 0 a'"},
      {"the first block cut short", head("1", "O H", "1 1") + block(1, "0 0 0\n"),
       "line 9: frame 1, atom 2: the input ends after 1 of the 2 atoms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderSession rs;
    vasp(rs, 30, c.text);
    EXPECT_EQ(input_error_of([&] { rs.preread(); }),
              std::string("atomreel: input error in test.dat, ") + c.message);
  }
}

// An XDATCAR on standard input: the blocks after the first come without a
// head; the head read before them is theirs.
TEST(VaspReader, AnXdatcarStreamReadsEveryBlockWithTheHeadBeforeIt) {
  ReaderSession rs;
  rs.settings().IREADSTDINP = 1;
  rs.settings().IUSEDIRECT = 2;
  vasp(rs, 30, fixed_cell);
  rs.preread();
  EXPECT_FLOAT_EQ(rs.frame().atom_z(1), 0);
  for (int f = 2; f <= 3; ++f) {
    SCOPED_TRACE(f);
    ASSERT_TRUE(read_frame(rs.settings(), rs.frame(), rs->units, 1));
    ASSERT_EQ(rs.frame().atom_count, 2);
    EXPECT_EQ(rs.frame().atom_element(1), 8);
    EXPECT_FLOAT_EQ(rs.frame().atom_x(2), 0.5f);
  }
  EXPECT_FLOAT_EQ(file_y(rs.frame(), 1), 1);
  EXPECT_FALSE(read_frame(rs.settings(), rs.frame(), rs->units, 1));
}

// A POSCAR is one frame: more frames asked for by NFRAMEIN are refused by
// name.
TEST(VaspReader, APoscarHoldsOneFrameWhateverNframeinSays) {
  ReaderSession rs;
  rs.settings().NFRAMEIN = 2;
  vasp(rs, 29, head("1", "O", "1") + "Direct\n0 0 0\n");
  EXPECT_EQ(rs.preread(), 1);
  rs.start_pass();
  rs.read_frame_number(1);
  EXPECT_EQ(input_error_of([&] { rs.read_frame_number(2); }),
            "atomreel: input error in test.dat, line 9: frame 2: a POSCAR holds one frame; frame 2 "
            "was asked for (NFRAMEIN?)");
}

// ---- the fixtures: files as VASP's tools write them ----

std::string fixture_path(const std::string& name) {
  return std::string(ATOMREEL_TEST_DATA) + "/formats/" + name;
}

struct FixtureFrames {
  int frames = 0;
  std::vector<std::vector<float>> values;  // x y z slot of every atom, per frame
};

FixtureFrames frames_of(const std::string& name, int format) {
  ReaderSession rs;
  rs.settings().INPUTFORMAT = format;
  EXPECT_TRUE(rs->units.coordinate.open_file(fixture_path(name)));
  FixtureFrames out;
  out.frames = rs.preread();
  EXPECT_EQ(rs.start_pass(), out.frames);
  for (int f = 1; f <= out.frames; ++f) {
    rs.read_frame_number(f);
    std::vector<float> v;
    for (int i = 1; i <= rs.frame().atom_count; ++i) {
      v.insert(v.end(), {rs.frame().atom_x(i), rs.frame().atom_y(i), rs.frame().atom_z(i),
                         static_cast<float>(rs.frame().atom_element(i))});
    }
    out.values.push_back(v);
  }
  return out;
}

// The same rutile cell written as Direct, Cartesian, with Selective
// dynamics and as VASP 4 reads as the same atoms.
TEST(VaspReader, EveryLayoutOfTheRutileCellReadsAlike) {
  const FixtureFrames direct = frames_of("POSCAR_rutile_direct", 29);
  ASSERT_EQ(direct.frames, 1);
  ASSERT_EQ(direct.values[0].size(), 6u * 4);
  EXPECT_EQ(direct.values[0][3], 8);    // O first, as the file sorts them
  EXPECT_EQ(direct.values[0][23], 22);  // Ti last
  for (const char* name : {"POSCAR_rutile_cartesian", "POSCAR_selective", "POSCAR_vasp4"}) {
    SCOPED_TRACE(name);
    const FixtureFrames other = frames_of(name, 29);
    ASSERT_EQ(other.values.size(), 1u);
    ASSERT_EQ(other.values[0].size(), direct.values[0].size());
    for (std::size_t k = 0; k < direct.values[0].size(); ++k) {
      EXPECT_NEAR(other.values[0][k], direct.values[0][k], 1e-5) << k;
    }
  }
  const FixtureFrames xdatcar = frames_of("XDATCAR_rutile", 30);
  EXPECT_EQ(xdatcar.frames, 3);
  EXPECT_EQ(frames_of("XDATCAR_truncated", 30).frames, 2);
  EXPECT_EQ(frames_of("XDATCAR_variable_cell", 30).frames, 3);
}

}  // namespace
}  // namespace atomreel
