// Bad input, end to end: every row writes its files into a fresh folder and
// runs the program headless, killed after 20 s (a hang fails the row), then
// checks the exact exit status and the whole of standard error. Then the
// view keys pushed to their extremes, and files planted where the program
// writes its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/e2e_fixture.h"
#include "support/tmpfs_folder.h"

namespace atomreel::e2e {
namespace {

using namespace std::chrono_literals;

constexpr auto time_bound = 20s;

struct File {
  std::string name;
  std::string text;
};

struct Case {
  const char* what;
  std::vector<File> files;
  std::vector<std::string> args;  // after --headless
  int status;
  std::string err;            // all of standard error
  std::string out_line = "";  // a line standard output must hold, when given
  std::string stdin_text = "";
  std::function<void(const testing::TempDir&)> prepare = nullptr;
  std::string no_out_text = "";  // a text standard output must not hold, when given
};

bool running_as_root() { return geteuid() == 0; }

std::string fixture(const std::string& name) {
  return read_file(std::filesystem::path(ATOMREEL_TEST_DATA) / "bad" / name);
}

std::string one_frame_of(int atoms) {
  std::string text = "1\n" + std::to_string(atoms) + "\n";
  for (int i = 0; i < atoms; ++i) text += std::to_string(i) + ".5 0.0 0.0 1\n";
  return text;
}

std::string frames_of_one_atom(int frames) {
  std::string text = std::to_string(frames) + "\n";
  for (int f = 0; f < frames; ++f) text += "1\n0.0 0.0 " + std::to_string(f % 7) + ".0 1\n";
  return text;
}

const std::string water = "1\n3\n0.0 0.0 0.0 8\n0.96 0.0 0.0 1\n-0.24 0.93 0.0 1\n";
const std::string bad_control = "atomreel: input error in run.ctl, line 1: ";

void run_cases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->what);
    testing::TempDir dir;
    for (const File& f : c->files) dir.write(f.name, f.text);
    if (c->prepare) c->prepare(dir);
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), c->args.begin(), c->args.end());
    const RunResult r = run_program(dir.path(), args, c->stdin_text, time_bound);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_status, c->status);
    EXPECT_EQ(r.err, c->err);
    if (!c->out_line.empty()) {
      // A whole line, the first one included.
      EXPECT_NE(("\n" + r.out).find("\n" + c->out_line + "\n"), std::string::npos) << r.out;
    }
    if (!c->no_out_text.empty()) {
      EXPECT_EQ(r.out.find(c->no_out_text), std::string::npos) << r.out;
    }
  }
}

TEST(BadInput, CoordinateFilesEndWithTheirFaultOrAreShown) {
  const Case cases[] = {
      {"an unreadable number",
       {{"bad.dat", "1\n2\n0.0 abc 0.0 8\n1.0 0.0 0.0 1\n"}},
       {"bad.dat"},
       1,
       "atomreel: input error in bad.dat, line 3: frame 1, atom 1: Bad real 'abc'\n"},
      {"a frame shorter than its atom count",
       {{"short.dat", "1\n3\n0.0 0.0 0.0 8\n1.0 0.0 0.0 1\n"}},
       {"short.dat"},
       1,
       "atomreel: input error in short.dat, line 4: frame 1, atom 3: End of file (1 frame was "
       "announced)\n"},
      {"a frame count larger than the file",
       {{"count.dat", "3\n2\n0.0 0.0 0.0 8\n1.0 0.0 0.0 1\n"}},
       {"count.dat"},
       1,
       "atomreel: input error in count.dat, line 4: frame 2: End of file (3 frames were "
       "announced)\n"},
      {"an element slot above 508",
       {{"slot.dat", "1\n2\n0.0 0.0 0.0 509\n1.0 0.0 0.0 1\n"}},
       {"slot.dat"},
       1,
       "atomreel: input error in slot.dat, line 3: frame 1, atom 1: element slot 509 is outside "
       "1 to 508\n"},
      {"an element slot of 0",
       {{"slot.dat", "1\n2\n0.0 0.0 0.0 8\n1.0 0.0 0.0 0\n"}},
       {"slot.dat"},
       1,
       "atomreel: input error in slot.dat, line 4: frame 1, atom 2: element slot 0 is outside 1 "
       "to 508\n"},
      {"more atoms than a frame holds",
       {{"atoms.dat", one_frame_of(1601)}},
       {"atoms.dat"},
       1,
       "atomreel: input error in atoms.dat, line 2: frame 1: 1601 atoms do not fit in a frame "
       "(max 1600); --max-atoms raises the limit\n",
       " Input error: Too many atoms (max 1600); --max-atoms raises the limit"},
      {"more atoms than a frame of the raised capacity holds",
       {{"atoms.dat", one_frame_of(2001)}},
       {"--max-atoms", "2000", "atoms.dat"},
       1,
       "atomreel: input error in atoms.dat, line 2: frame 1: 2001 atoms do not fit in a frame "
       "(max 2000); --max-atoms raises the limit\n",
       " Input error: Too many atoms (max 2000); --max-atoms raises the limit"},
      {"a frame of 1601 atoms with the capacity raised",
       {{"atoms.dat", one_frame_of(1601)}},
       {"--max-atoms=2000", "atoms.dat"},
       0,
       "",
       "",
       "",
       nullptr,
       "Too many atoms"},
      {"more frames than the run holds: the first 10000 are kept, and B from frame 1 steps to "
       "frame 10000",
       {{"frames.dat", frames_of_one_atom(10001)}},
       {"--keys", "B<Esc>", "frames.dat"},
       0,
       "",
       " Input error: Too many frames (max 10000); --max-frames raises the limit"},
      {"more frames than a raised frame capacity holds",
       {{"frames.dat", frames_of_one_atom(12001)}},
       {"--max-frames", "12000", "--keys", "B<Esc>", "frames.dat"},
       0,
       "",
       " Input error: Too many frames (max 12000); --max-frames raises the limit"},
      {"10001 frames with the frame capacity raised are all kept, without the message",
       {{"frames.dat", frames_of_one_atom(10001)}},
       {"--max-frames", "10001", "--keys", "B<Esc>", "frames.dat"},
       0,
       "",
       "",
       "",
       nullptr,
       "Too many frames"},
      {"a capacity below the default",
       {{"atoms.dat", one_frame_of(3)}},
       {"--max-atoms", "100", "atoms.dat"},
       2,
       "atomreel: --max-atoms needs a whole number from 1600 to 1000000, not \"100\"\n"
       "Try 'atomreel --help' for more information.\n"},
      {"an empty file",
       {{"empty.dat", ""}},
       {"empty.dat"},
       1,
       "atomreel: input error in empty.dat: header: End of file\n"},
      {"binary garbage (a compressed file)",
       {{"frames4.dat.gz", fixture("frames4.dat.gz")}},
       {"frames4.dat.gz"},
       1,
       "atomreel: input error in frames4.dat.gz, line 1: header: Bad integer "
       "'\\x1F\\x8B\\x08\\x00\\x00\\x00\\x00\\x00\\x02\\x03\\xA5\\x8D1\\x12\\xC0'\n"},
      {"a line of half a megabyte after the values of an atom",
       {{"long.dat", "1\n1\n0.0 0.0 0.0 8" + std::string(500'000, ' ') + "7.5\n"}},
       {"long.dat"},
       0,
       ""},
      {"a line of six megabytes after the values of an atom",
       {{"long.dat", "1\n1\n0.0 0.0 0.0 8" + std::string(6'000'000, ' ') + "7.5\n"}},
       {"long.dat"},
       1,
       "atomreel: input error in long.dat: frame 1, atom 1: line 3 is longer than 1 MiB\n"},
      {"a number of half a million digits",
       {{"digits.dat", "1\n1\n" + std::string(500'000, '1') + " 0.0 0.0 8\n"}},
       {"digits.dat"},
       1,
       "atomreel: input error in digits.dat, line 3: frame 1, atom 1: Bad real "
       "'1111111111111111111111111111111111111111...'\n"},
      {"a number of five million digits",
       {{"digits.dat", "1\n1\n" + std::string(5'000'000, '1') + " 0.0 0.0 8\n"}},
       {"digits.dat"},
       1,
       "atomreel: input error in digits.dat: frame 1, atom 1: line 3 is longer than 1 MiB\n"},
      {"NUL bytes without a line end",
       {{"zeros.dat", std::string(3'000'000, '\0')}},
       {"zeros.dat"},
       1,
       "atomreel: input error in zeros.dat: header: line 1 is longer than 1 MiB\n"},
      {"an endless device under the coordinate file's name",
       {},
       {"zero.dat"},
       1,
       "atomreel: input error in zero.dat: header: line 1 is longer than 1 MiB\n",
       "",
       "",
       [](const testing::TempDir& dir) {
         std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.dat");
       }},
      {"NaN as a coordinate",
       {{"nan.dat", "1\n1\nnan 0.0 0.0 8\n"}},
       {"nan.dat"},
       1,
       "atomreel: input error in nan.dat, line 3: frame 1, atom 1: Bad real 'nan'\n"},
      {"Inf as a coordinate",
       {{"inf.dat", "1\n1\n0.0 -Inf 0.0 8\n"}},
       {"inf.dat"},
       1,
       "atomreel: input error in inf.dat, line 3: frame 1, atom 1: Bad real '-Inf'\n"},
      {"a coordinate beyond the range of a real",
       {{"range.dat", "1\n1\n0.0 0.0 1e39 8\n"}},
       {"range.dat"},
       1,
       "atomreel: input error in range.dat, line 3: frame 1, atom 1: Bad real '1e39'\n"},
      {"huge coordinates are drawn",
       {{"huge.dat", "1\n2\n1e30 0.0 0.0 8\n-1e30 0.0 1e30 6\n"}},
       {"huge.dat"},
       0,
       ""},
      {"huge coordinates that overflow in the conversion from nanometres",
       {{"huge.dat", "1\n2\n3e38 0.0 0.0 8\n-3e38 0.0 0.0 6\n"}, {"nm.ctl", "&CNTRL IUNIT=2 /\n"}},
       {"huge.dat", "nm.ctl"},
       0,
       ""},
      {"a folder given as the coordinate file",
       {},
       {"frames.dat"},
       1,
       "atomreel: input error in frames.dat: cannot be read: Is a directory\n",
       "",
       "",
       [](const testing::TempDir& dir) {
         std::filesystem::create_directory(dir.path() / "frames.dat");
       }},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(BadInput, EveryNamelistFaultNamesTheFileTheLineAndTheFault) {
  struct Fault {
    const char* control;
    const char* message;
  };
  const Fault faults[] = {
      {"&CNTRL BOGUS=1 /", "No such name in NAMELIST (BOGUS)"},
      {"&CNTRL NSHOW 2 /", "Expected '=' in NAMELIST input (NSHOW)"},
      {"&CNTRL NSHOW='two' /", "Illegal type conversion in NAMELIST input (NSHOW='two')"},
      {"&CNTRL NSHOW=2.5 /", "Illegal type conversion in NAMELIST input (NSHOW=2.5)"},
      {"&CNTRL NSHOW=99999999999 /", "NSHOW=99999999999 is too large for an integer setting"},
      {"&CNTRL NSHOW=1 2 /", "Too many elements specified in NAMELIST input (NSHOW)"},
      {"&CNTRL IATOMCOLOR(3=1 /", "Expected ')' in NAMELIST input (IATOMCOLOR)"},
      {"&CNTRL ROTATE(1 1)=1 /", "Expected ',' in NAMELIST input (ROTATE)"},
      {"&CNTRL BACKCOLOR(1 3)='red' /", "Expected ':' in NAMELIST input (BACKCOLOR)"},
      {"&CNTRL NSHOW=3'x' /", "Expected '*' in NAMELIST input (3'x')"},
      {"&CNTRL IATOMCOLOR(a)=1 /", "Digit expected in NAMELIST input (IATOMCOLOR)"},
      {"&CNTRL NSHOW=0*2 /", "Positive constant expected in NAMELIST input (0*2)"},
      {"&CNTRL 1NSHOW=1 /", "Syntax error in NAMELIST input (1NSHOW=1)"},
      {"&CNTRL NSHOW=1",
       "Syntax error in NAMELIST input (end of file before the end of the group)"},
      {"&CNTRL BACKCOLOR='white /", "Syntax error in NAMELIST input (end of file inside a text)"},
      {"&CNTRL IATOMCOLOR(600)=1 /",
       "Syntax error in NAMELIST input (IATOMCOLOR(600) is outside the array)"},
      {"&CNTRL IBACKCOLOR=3 @ /", "Syntax error in NAMELIST input (IBACKCOLOR=@)"},
      {"&CNTRL XTEXT(10)=0.5 @ /", "Syntax error in NAMELIST input (XTEXT=@)"},
  };
  std::vector<Case> cases;
  for (const Fault& f : faults) {
    cases.push_back({f.control,
                     {{"water.dat", water}, {"run.ctl", std::string(f.control) + "\n"}},
                     {"water.dat", "run.ctl"},
                     1,
                     bad_control + f.message + "\n"});
  }
  run_cases(cases.data(), cases.data() + cases.size());
}

TEST(BadInput, SettingsThatWouldDivideByZeroAreRefusedAtStart) {
  const Case cases[] = {
      {"SCREENWIDTH=0",
       {{"water.dat", water}, {"run.ctl", "&CNTRL SCREENWIDTH=0 /\n"}},
       {"water.dat", "run.ctl"},
       1,
       "atomreel: input error in control settings: SCREENWIDTH=0 is not a screen width (it must "
       "be above 0)\n"},
      {"a fixed box of width 0",
       {{"water.dat", water}, {"run.ctl", "&CNTRL IFIXSCALE=1, XFIXWIDTH=0 /\n"}},
       {"water.dat", "run.ctl"},
       1,
       "atomreel: input error in control settings: XFIXWIDTH=0 is not a width for the fixed box "
       "of IFIXSCALE=1 (it must be above 0)\n"},
      {"a fixed box of negative width",
       {{"water.dat", water}, {"run.ctl", "&CNTRL IFIXSCALE=1, XFIXWIDTH=-2.5 /\n"}},
       {"water.dat", "run.ctl"},
       1,
       "atomreel: input error in control settings: XFIXWIDTH=-2.5 is not a width for the fixed "
       "box of IFIXSCALE=1 (it must be above 0)\n"},
      {"a width of 0 without IFIXSCALE is never used",
       {{"water.dat", water}, {"run.ctl", "&CNTRL XFIXWIDTH=0 /\n"}},
       {"water.dat", "run.ctl"},
       0,
       ""},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Text of absurd sizes costs no more than the screen it covers: each row ends
// well inside the 20 s bound, which only a hang exceeds (labels of SYMBOLSIZE
// 1000 once took 12.6 s, of 1e30 far longer).
TEST(BadInput, HugeTextIsDrawnWithinTheTimeBound) {
  const Case cases[] = {
      {"labels of SYMBOLSIZE 1e30",
       {{"water.dat", water}, {"run.ctl", "&CNTRL IDISPLAYSYMBOL=1, SYMBOLSIZE=1e30 /\n"}},
       {"--keys", "<idle:3>T<Space>T", "water.dat", "run.ctl"},
       0,
       ""},
      {"labels of SYMBOLSIZE 1000",
       {{"water.dat", water}, {"run.ctl", "&CNTRL IDISPLAYSYMBOL=1, SYMBOLSIZE=1000 /\n"}},
       {"--keys", "<idle:3>", "water.dat", "run.ctl"},
       0,
       ""},
      {"a title line of the largest size, far to the left",
       {{"water.dat", water},
        {"run.ctl", "&CNTRL INTROTEXT=1, ITEXTSIZE(1)=2147483647, XTEXT(1)=-1000 /\n"}},
       {"water.dat", "run.ctl"},
       0,
       ""},
      {"a title line of the largest size, very far to the left",
       {{"water.dat", water},
        {"run.ctl", "&CNTRL INTROTEXT=1, ITEXTSIZE(1)=2147483647, XTEXT(1)=-100000 /\n"}},
       {"water.dat", "run.ctl"},
       0,
       ""},
      {"every title line of the largest size, far up and to the right",
       {{"water.dat", water},
        {"run.ctl", "&CNTRL INTROTEXT=1, ITEXTSIZE=10*2147483647, XTEXT=10*1000, "
                    "YTEXT=10*1000 /\n"}},
       {"water.dat", "run.ctl"},
       0,
       ""},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(BadInput, ASettingOutOfItsRangeIsBlamedOnTheSetting) {
  const Case cases[] = {
      {"NFRAMEIN below 0",
       {{"water.dat", water}, {"run.ctl", "&CNTRL NFRAMEIN=-1 /\n"}},
       {"water.dat", "run.ctl"},
       1,
       "atomreel: input error in setting NFRAMEIN: -1 is not a number of frames (0 takes the "
       "count of the coordinate file)\n"},
      {"a shade too wide for the snapshot's field",
       {{"water.dat", water},
        {"run.ctl", "&CNTRL NSHOW=1 /\n&PS ICOLORONOFF=0, ISHADEONOFF=1, SHADEDEF(5)=12345 /\n"}},
       {"--keys", "P", "water.dat", "run.ctl"},
       1,
       "atomreel: input error in control settings: SHADEDEF(5)=12345 cannot be written in a "
       "snapshot (it must lie between -0.99 and 9.99)\n"},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(BadInput, AControlFileThatCannotBeReadIsAnErrorNamingIt) {
  if (running_as_root()) GTEST_SKIP() << "root reads every file";
  const Case cases[] = {
      {"no read permission",
       {{"water.dat", water}, {"run.ctl", "&CNTRL NSHOW=2 /\n"}},
       {"water.dat", "run.ctl"},
       1,
       "atomreel: input error in run.ctl: cannot be read: Permission denied\n",
       "",
       "",
       [](const testing::TempDir& dir) { chmod(dir.file("run.ctl").c_str(), 0); }},
      {"no read permission, found next to the coordinate file",
       {{"water.dat", water}, {"water.inp", "&CNTRL NSHOW=2 /\n"}},
       {"water"},
       1,
       "atomreel: input error in water.inp: cannot be read: Permission denied\n",
       "",
       "",
       [](const testing::TempDir& dir) { chmod(dir.file("water.inp").c_str(), 0); }},
  };
  run_cases(std::begin(cases), std::end(cases));
}

const std::string water_xyz = "3\nwater\nO 0.0 0.0 0.0\nH 0.96 0.0 0.0\nH -0.24 0.93 0.0\n";
const std::string unit_nine =
    "atomreel: input error in control settings: IUNIT=9 is not a length "
    "unit (0 to 5)\n";

// The layout comes from the file when no control file gives it; the control
// file beside a coordinate file is found with or without its extension; a
// file read as a control file says so when it sets nothing.
TEST(BadInput, LayoutsAndControlFilesAreFoundForTheFileNamed) {
  const Case cases[] = {
      {"standard XYZ without a control file",
       {{"water.xyz", water_xyz}},
       {"water.xyz"},
       0,
       "",
       "atomreel: reading water.xyz as standard XYZ (INPUTFORMAT 22)"},
      {"layout 0 named .xyz stays layout 0", {{"water.xyz", water}}, {"water.xyz"}, 0, ""},
      {"quantum-chemistry output without a control file",
       {{"signed.out", fixture("plus_signed_columns.out")}},
       {"signed.out"},
       0,
       "",
       "atomreel: reading signed.out as quantum-chemistry output (INPUTFORMAT 21)"},
      {"a control file that sets INPUTFORMAT wins",
       {{"water.xyz", water_xyz}, {"zero.ctl", "&CNTRL INPUTFORMAT=0 /\n"}},
       {"water.xyz", "zero.ctl"},
       1,
       "atomreel: input error in water.xyz, line 2: frame 1: Bad integer 'water'; the file looks "
       "like standard XYZ (atom count, comment line, then lines of 'symbol x y z'): set "
       "INPUTFORMAT=22\n"},
      {"the control file beside a file named with its extension",
       {},
       {"run/water.xyz"},
       1,
       unit_nine,
       "atomreel: reading control file run/water.inp",
       "",
       [](const testing::TempDir& dir) {
         std::filesystem::create_directory(dir.path() / "run");
         dir.write("run/water.xyz", water_xyz);
         dir.write("run/water.inp", "&CNTRL IUNIT=9 /\n");
       }},
      {"a bare name is tried as given",
       {},
       {"./run/traj"},
       0,
       "",
       "",
       "",
       [](const testing::TempDir& dir) {
         std::filesystem::create_directory(dir.path() / "run");
         dir.write("run/traj", water);
       }},
      {"a second coordinate file in place of the control file",
       {{"a.xyz", water_xyz}, {"b.xyz", water_xyz}},
       {"a.xyz", "b.xyz"},
       0,
       "",
       "Warning: b.xyz holds no CNTRL group ($CNTRL ... $END or &CNTRL ... /), so no setting was "
       "taken from it"},
      {"comments and a name on the record before its equals sign",
       {{"water.dat", water}, {"run.ctl", "&CNTRL ! the unit\n IUNIT ! of length\n = 9 /\n"}},
       {"water.dat", "run.ctl"},
       1,
       unit_nine},
      {"an unknown colour name",
       {{"water.dat", water}, {"run.ctl", "&CNTRL BACKCOLOR='White' /\n"}},
       {"water.dat", "run.ctl"},
       0,
       "",
       "Warning: BACKCOLOR='White' is not a colour name, so IBACKCOLOR keeps 12 (the names, in "
       "lower case: black, darkblue, green, lightblue, red, purple, toffee, lightgray, gray, "
       "blue, greenyellow, turquoise, salmonpink, magenta, yellow, white, lightyellow, pink, "
       "steelgray, darkgray, bluegreen)"},
  };
  run_cases(std::begin(cases), std::end(cases));
}

const std::string dump_head =
    "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n2\nITEM: BOX BOUNDS pp pp pp\n0 5\n0 5\n0 5\n"
    "ITEM: ATOMS id type x y z\n";
const std::string poscar_head = "rutile\n1.0\n4.59 0 0\n0 4.59 0\n0 0 2.96\n";

// LAMMPS dumps and VASP files found by their content, broken in the ways
// files are: each fault names the file, the line, the frame and the atom.
TEST(BadInput, BrokenDumpsAndVaspFilesNameTheirFault) {
  const Case cases[] = {
      {"a dump atom line with a word for a number",
       {{"md.lammpstrj", dump_head + "1 1 0 0 0\n2 1 0 zero 0\n"}},
       {"md.lammpstrj"},
       1,
       "atomreel: input error in md.lammpstrj, line 11: frame 1, atom 2: Bad real 'zero' in "
       "column y\n",
       "atomreel: reading md.lammpstrj as LAMMPS dump (INPUTFORMAT 28)"},
      {"a dump cut inside its only frame",
       {{"md.lammpstrj", dump_head + "1 1 0 0 0\n"}},
       {"md.lammpstrj"},
       1,
       "atomreel: input error in md.lammpstrj, line 10: frame 1, atom 2: the input ends after 1 "
       "of the 2 atoms of the frame\n"},
      {"a LAMMPS type named with no element",
       {{"md.lammpstrj", dump_head + "1 1 0 0 0\n2 2 1 0 0\n"},
        {"run.ctl", "&CNTRL LAMMPSTYPES = 'O', 'Xq' /\n"}},
       {"md.lammpstrj", "run.ctl"},
       1,
       "atomreel: input error in md.lammpstrj, line 11: frame 1, atom 2: LAMMPSTYPES(2) = 'Xq' "
       "names no element\n"},
      {"a POSCAR with a symbol of no element",
       {{"POSCAR", poscar_head + "Ti Oz\n2 4\nDirect\n"}},
       {"POSCAR"},
       1,
       "atomreel: input error in POSCAR, line 6: frame 1: unknown element symbol 'Oz' in the "
       "symbols line\n"},
      {"a POSCAR with fewer positions than atoms",
       {{"CONTCAR", poscar_head + "Ti O\n1 2\nDirect\n0 0 0\n0.3 0.3 0\n"}},
       {"CONTCAR"},
       1,
       "atomreel: input error in CONTCAR, line 10: frame 1, atom 3: the input ends after 2 of "
       "the 3 atoms\n"},
      {"an XDATCAR whose first configuration is cut",
       {{"XDATCAR", poscar_head + "Ti O\n1 1\nDirect configuration=     1\n0 0 0\n"}},
       {"XDATCAR"},
       1,
       "atomreel: input error in XDATCAR, line 9: frame 1, atom 2: the input ends after 1 of "
       "the 2 atoms\n"},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// A byte-order mark an editor wrote is no part of the first line; a named
// pipe in the place of atomreel.ctl is passed over, not waited on.
TEST(BadInput, MarksAndPipesWhereTextFilesAreExpected) {
  const std::string mark = "\xEF\xBB\xBF";
  const Case cases[] = {
      {"a coordinate file with a byte-order mark",
       {{"water.dat", mark + water}},
       {"water.dat"},
       0,
       ""},
      {"a standard XYZ file with a byte-order mark",
       {{"water.xyz", mark + water_xyz}},
       {"water.xyz"},
       0,
       "",
       "atomreel: reading water.xyz as standard XYZ (INPUTFORMAT 22)"},
      {"a control file with a byte-order mark",
       {{"water.dat", water}, {"run.ctl", mark + "&CNTRL IUNIT=9 /\n"}},
       {"water.dat", "run.ctl"},
       1,
       unit_nine},
      {"a named pipe as atomreel.ctl",
       {{"water.dat", water}},
       {"water.dat"},
       0,
       "",
       "Warning: skipped atomreel.ctl: it is a named pipe, not a regular file",
       "",
       [](const testing::TempDir& dir) {
         ASSERT_EQ(::mkfifo(dir.file("atomreel.ctl").c_str(), 0600), 0);
       }},
  };
  run_cases(std::begin(cases), std::end(cases));
}

std::string zmatrix_block_without_heading() {
  return " Fictional QC 1.0\n SCF Done:  E(RHF) =    -56.19540000\n"
         " Normal termination of the program.\n";
}

TEST(BadInput, QuantumChemistryAndXyzFilesSayWhatIsWrong) {
  const File qc_control{"qc.ctl", "&CNTRL INPUTFORMAT=21 /\n"};
  const File xyz_control{"xyz.ctl", "&CNTRL INPUTFORMAT=22 /\n"};
  const Case cases[] = {
      {"quantum-chemistry output without orientation blocks",
       {{"run.out", zmatrix_block_without_heading()}, qc_control},
       {"run.out", "qc.ctl"},
       1,
       "atomreel: input error in run.out: No frames found (no Z-matrix orientation block before "
       "the end mark)\n",
       "No frames found"},
      {"signed numbers that fill their columns and touch the next",
       {{"signed.out", fixture("plus_signed_columns.out")}, qc_control},
       {"signed.out", "qc.ctl"},
       0,
       ""},
      {"an XYZ atom count larger than the atom lines",
       {{"wrong.xyz", "3\nwater\nO 0 0 0\nH 0.96 0 0\n2\nnext\nO 0 0 0\nH 1 0 0\n"}, xyz_control},
       {"wrong.xyz", "xyz.ctl"},
       1,
       "atomreel: input error in wrong.xyz, line 5: frame 1, atom 3: 'symbol x y z' expected, "
       "found '2'; is the atom count 3 of this frame right?\n"},
      {"an XYZ atom count smaller than the atom lines",
       {{"wrong.xyz", "1\nwater\nO 0 0 0\nH 0.96 0 0\n"}, xyz_control},
       {"wrong.xyz", "xyz.ctl"},
       1,
       "atomreel: input error in wrong.xyz, line 4: frame 2: atom count expected, found 'H 0.96 0 "
       "0' (does the atom count of frame 1 match its atom lines?)\n"},
      {"an unknown element symbol",
       {{"sym.xyz", "2\nwater\nO 0 0 0\nXx 0.96 0 0\n"}, xyz_control},
       {"sym.xyz", "xyz.ctl"},
       1,
       "atomreel: input error in sym.xyz, line 4: frame 1, atom 2: unknown element symbol 'Xx'\n"},
  };
  run_cases(std::begin(cases), std::end(cases));
}

const std::string pdb_oxygen =
    "ATOM      1  O   HOH A   1       0.000   0.000   0.000  1.00  0.00           O\n";
const std::string pdb_water =
    pdb_oxygen + "ATOM      2  H1  HOH A   1       0.957   0.000   0.000  1.00  0.00           H\n";

// Structure files told by their content fail with the record or the tag at
// fault; a model cut off after complete ones is only left out.
TEST(BadInput, StructureFilesSayWhatIsWrong) {
  const Case cases[] = {
      {"a PDB file whose only model has no ENDMDL",
       {{"cut.pdb", "MODEL        1\n" + pdb_water}},
       {"cut.pdb"},
       1,
       "atomreel: input error in cut.pdb, line 1: frame 1: the MODEL that begins here has no "
       "ENDMDL before the end of the input\n",
       "atomreel: reading cut.pdb as PDB (INPUTFORMAT 24)"},
      {"a PDB file whose last model has no ENDMDL",
       {{"cut.pdb", "MODEL        1\n" + pdb_water + "ENDMDL\nMODEL        2\n" + pdb_water}},
       {"cut.pdb"},
       0,
       "",
       "the last frame of cut.pdb is incomplete (line 5); showing the 1 complete frame"},
      {"a letter in a PDB coordinate",
       {{"bad.pdb",
         pdb_oxygen +
             "ATOM      2  H1  HOH A   1       0.9x7   0.000   0.000  1.00  0.00           H\n"}},
       {"bad.pdb"},
       1,
       "atomreel: input error in bad.pdb, line 2: frame 1, atom 2: x in columns 31-38 expected, "
       "found '   0.9x7'\n"},
      {"an mmCIF coordinate that is not known",
       {{"q.cif",
         "data_q\nloop_\n_atom_site.type_symbol\n_atom_site.Cartn_x\n_atom_site.Cartn_y\n"
         "_atom_site.Cartn_z\nO ? 0 0\n"}},
       {"q.cif"},
       1,
       "atomreel: input error in q.cif: frame 1: atom site row 1: Cartn_x expected, found '?'\n"},
      {"a crystal CIF without its cell",
       {{"nocell.cif",
         "data_r\nloop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n"
         "_atom_site_fract_z\nTi1 0 0 0\n"},
        {"cif.ctl", "&CNTRL INPUTFORMAT=26 /\n"}},
       {"nocell.cif", "cif.ctl"},
       1,
       "atomreel: input error in nocell.cif: frame 1: data block 'r': no cell (_cell_length_a, "
       "_cell_length_b, _cell_length_c and the angles)\n"},
      {"binary bytes read as mmCIF",
       {{"bin.cif", std::string("\0\xff\x01"
                                "data",
                                7)},
        {"cif.ctl", "&CNTRL INPUTFORMAT=25 /\n"}},
       {"bin.cif", "cif.ctl"},
       1,
       "atomreel: input error in bin.cif, line 1: frame 1: CIF syntax: expected block header "
       "(data_)\n"},
      {"a PDB file of no atom",
       {{"empty.pdb", "HEADER    NOTHING\nEND\n"}},
       {"empty.pdb"},
       1,
       "atomreel: input error in empty.pdb: No frames found (no complete MODEL and no ATOM or "
       "HETATM record)\n"},
  };
  run_cases(std::begin(cases), std::end(cases));
}

const std::string two_frames = "2\n2\n0 0 0 8\n1 0 0 1\n2\n0 0 0 8\n1.1 0 0 1\n";

std::string format_fixture(const std::string& name) {
  return read_file(std::filesystem::path(ATOMREEL_TEST_DATA) / "formats" / name);
}

// Gaussian, ORCA and Molden files without a control file, and the normal
// mode asked for with --mode.
TEST(BadInput, ProgramOutputsAndTheirModesSayWhatIsWrong) {
  const std::string freq = format_fixture("gaussian_ethanol_freq.log");
  std::string bad_row = format_fixture("gaussian_water_opt.log");
  bad_row.replace(bad_row.find("0.634564"), 8, "0.63x564");
  const Case cases[] = {
      {"a mode beyond the file's modes",
       {{"ethanol.log", freq}},
       {"--mode", "22", "ethanol.log"},
       1,
       "atomreel: input error in ethanol.log: mode 22 was asked for (--mode or IMODE), but the "
       "file holds 21 normal modes (1 to 21)\n",
       "atomreel: reading ethanol.log as Gaussian output (INPUTFORMAT 31)"},
      {"a mode of a file without modes",
       {{"water.xyz", water_xyz}},
       {"--mode", "1", "water.xyz"},
       1,
       "atomreel: input error in water.xyz: mode 1 was asked for (--mode or IMODE), but "
       "INPUTFORMAT 22 holds no normal modes (Gaussian and ORCA output and Molden files do: 31 to "
       "33)\n"},
      {"a mode that is no number",
       {{"ethanol.log", freq}},
       {"--mode", "one", "ethanol.log"},
       2,
       "atomreel: --mode needs a whole number from 1 to 3000000, not \"one\"\nTry 'atomreel "
       "--help' "
       "for more information.\n"},
      {"a bad row of a Gaussian orientation block",
       {{"water.log", bad_row}},
       {"water.log"},
       1,
       "atomreel: input error in water.log, line 33: frame 1, atom 2: 'centre atomic-number "
       "atomic-type x y z' expected in the orientation block, found '2 1 0 0.63x564 -0.548111 "
       "0.000000'\n"},
      {"a Molden file without atoms",
       {{"empty.molden", "[Molden Format]\n[FREQ]\n 100.0\n"}},
       {"empty.molden"},
       1,
       "atomreel: input error in empty.molden, line 3: frame 1: no atoms: neither [Atoms] nor "
       "[FR-COORD] holds an atom row\n",
       "atomreel: reading empty.molden as Molden file (INPUTFORMAT 33)"},
      {"an ORCA output cut inside its only block",
       {{"cut.out", "CARTESIAN COORDINATES (ANGSTROEM)\n-------\n  O 0 0 0\n  H 0.9"}},
       {"cut.out"},
       1,
       "atomreel: input error in cut.out, line 4: frame 1: the coordinates block is cut off by "
       "the end of the output (the block begins at line 1)\n",
       "atomreel: reading cut.out as ORCA output (INPUTFORMAT 32)"},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(BadInput, StreamsAndGrowingFilesThatEndInsideAFrame) {
  const File stream_control{"atomreel.ctl", "&CNTRL IREADSTDINP=1 /\n"};
  const File growing{"grow.ctl", "&CNTRL ICLOSEOPEN=1 /\n"};
  // Two passes: Space at the last frame goes on to the next pass.
  const std::vector<std::string> two_passes = {"--keys", "<idle:1><Space><idle:1>"};
  auto with = [](std::vector<std::string> a, std::vector<std::string> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"stream input whose next frame count is a long word: the message quotes 60 characters",
       {stream_control},
       {"--keys", "<Space>"},
       1,
       "atomreel: input error in standard input, line 4: the number of frames is not a whole "
       "number: \"" + std::string(60, 'x') + "...\"\n",
       "",
       "1\n1\n0 0 0 8\n" + std::string(100'000, 'x') + "\n"},
      {"stream input ending inside a frame",
       {stream_control},
       {},
       1,
       "atomreel: input error in standard input, line 4: frame 1, atom 3: End of file (1 frame "
       "was announced)\n",
       "",
       "1\n3\n0 0 0 8\n1 0 0 1\n"},
      {"a growing file whose last frame is half written beyond its count",
       {{"grow.dat", two_frames + "2\n0 0 0 8\n1.2 0."}, growing},
       with(two_passes, {"grow.dat", "grow.ctl"}),
       0,
       ""},
      {"a growing file whose count already takes in its half-written frame",
       {{"grow.dat", "3" + two_frames.substr(1) + "2\n0 0 0 8\n1.2 0."}, growing},
       {"--keys", "<idle:2>", "grow.dat", "grow.ctl"},
       1,
       "atomreel: input error in grow.dat, line 10: frame 3, atom 2: End of file\n"},
      {"a growing PDB file whose last model is half written",
       {{"grow.pdb", "MODEL        1\n" + pdb_water + "ENDMDL\nMODEL        2\n" + pdb_oxygen +
                         "ATOM      2  H1  HOH A   1       0.9"},
        growing},
       with(two_passes, {"grow.pdb", "grow.ctl"}),
       0,
       ""},
      {"a growing XYZ file whose last line is half written",
       {{"grow.xyz",
         "2\nf1\nO 0 0 0\nH 1 0 0\n2\nf2\nO 0 0 0\nH 1.1 0 0\n2\nf3\nO 0 0 0\nH 1.2 0."},
        {"grow.ctl", "&CNTRL INPUTFORMAT=22, ICLOSEOPEN=1 /\n"}},
       with(two_passes, {"grow.xyz", "grow.ctl"}),
       0,
       ""},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Keys that push the view as far as a user can: atoms past the eye, zoomed
// far in, huge radii at the eye plane. Each run ends normally, writes its
// snapshot and dump, and no picture is left half drawn.
TEST(BadInput, ViewKeysPushedToTheirExtremesEndNormally) {
  const std::string many_i(300, 'i');
  const std::string many_zoom(120, ')');
  struct KeyCase {
    const char* what;
    std::string control;
    std::string keys;
  };
  const KeyCase cases[] = {
      {"three hundred steps toward the eye", "", "<idle:1>" + many_i + "<Space>PW"},
      {"zoomed in 120 times", "", "<idle:1>" + many_zoom + "<Space>PW"},
      {"huge radii moved to the eye plane", "&CNTRL RADSCALE=100000.0 /\n",
       "<idle:1>" + std::string(40, 'i') + "<Space>PW"},
      {"virtual reality, through and past the molecule", "&CNTRL IVIRTUAL=1 /\n",
       "<idle:1>V" + many_i + "<Space>PW"},
      {"depth-scaled projection zoomed in", "&CNTRL IPERSP=2 /\n",
       "<idle:1>" + many_zoom + many_i + "<Space>PW"},
      {"parallel projection, moved away and back", "&CNTRL IPERSP=0 /\n",
       "<idle:1>" + std::string(300, 'o') + many_i + many_i + "<Space>PW"},
      {"the turning step doubled 126 times, then a turn", "",
       "<idle:1>" + std::string(126, '*') + "<Right><Space>PW"},
      {"the moving step doubled 200 times, then moves", "",
       "<idle:1>" + std::string(200, ']') + "hi<Space>PW"},
      {"both doubled in the same run past every limit", "",
       "<idle:1>" + std::string(300, '*') + std::string(300, ']') + "<Up>ljo<Space>PW"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    dir.write("water.dat", water);
    std::vector<std::string> args = {"--headless", "--keys", c.keys};
    args.push_back("water.dat");
    if (!c.control.empty()) {
      dir.write("run.ctl", c.control);
      args.push_back("run.ctl");
    }
    const RunResult r = run_program(dir.path(), args, "", time_bound);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "atomreel.ps1"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "atomreel.out"));
    const std::string dump = read_file(dir.path() / "atomreel.out");
    EXPECT_EQ(dump.find("NaN"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("nan"), std::string::npos) << dump;
  }
}

// Every output on a full disk: the run ends with the file's name and the
// system's reason, exit 1, and nothing is left under a valid name (once a
// snapshot cut mid-line, a dump, a picture or the screenshot of 0 bytes).
TEST(BadInput, AFullDiskLeavesNoOutputCutShort) {
  testing::TempDir dir;
  testing::TmpfsFolder disk(dir.path() / "disk", 64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
  disk.fill("filler");
  const std::string coordinates = dir.write("water.dat", water);
  const std::string control = dir.write("direct.ctl", "&CNTRL IUSEDIRECT=0 /\n");
  struct Row {
    const char* what;
    std::vector<std::string> args;
    std::string err;
  };
  const Row rows[] = {
      {"a snapshot", {"--keys", "P"}, "atomreel: cannot write ./atomreel.ps1: No space left on device\n"},
      {"a dump", {"--keys", "W"}, "atomreel: cannot write ./atomreel.out: No space left on device\n"},
      {"recorded pictures", {"--record", "rec"},
       "atomreel: cannot write rec/picture-000001.png: No space left on device\n"},
      {"the screenshot", {"--screenshot", "shot.png"},
       "atomreel: cannot write shot.png: No space left on device\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    args.insert(args.end(), {coordinates, control});
    const RunResult r =
        finish_program(start_program(disk.path(), args, "", {}, dir.path()), time_bound);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err, row.err);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::recursive_directory_iterator(disk.path())) {
      if (!e.is_directory()) left.push_back(e.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"filler"});
  }
}

// Names the program makes up itself never lead it through a symbolic link
// planted there; a folder it may not write to is an error naming the file.
class PlantedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("water.dat", water);
    dir.write("victim", "keep\n");
  }
  void plant(const std::string& link) {
    std::filesystem::create_directories((dir.path() / link).parent_path());
    std::filesystem::create_symlink(dir.path() / "victim", dir.path() / link);
  }
  RunResult run(const std::vector<std::string>& args) {
    return run_program(dir.path(), args, "", time_bound);
  }
  std::string victim() const { return read_file(dir.path() / "victim"); }
  testing::TempDir dir;
};

TEST_F(PlantedFiles, TheScratchFileRefusesALinkInItsPlace) {
  plant("atomreel.dac");
  const RunResult r = run({"--headless", "water.dat"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.err, "atomreel: cannot open ./atomreel.dac: it is a symbolic link\n");
  EXPECT_EQ(victim(), "keep\n");
}

TEST_F(PlantedFiles, ASnapshotOrDumpTakesTheNextFreeNameInsteadOfALink) {
  plant("atomreel.ps1");
  plant("atomreel.out");
  const RunResult r = run({"--headless", "--keys", "PW", "water.dat"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(victim(), "keep\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(
      std::filesystem::symlink_status(dir.path() / "atomreel.ps2")));
  EXPECT_TRUE(std::filesystem::is_regular_file(
      std::filesystem::symlink_status(dir.path() / "atomreel.ou2")));
}

// A link planted under a picture's name before the run is a picture name
// already taken: the run does not start. One planted during the run is
// refused when the picture is written (PictureRecorderTest).
TEST_F(PlantedFiles, ARecordedPictureRefusesALinkUnderItsName) {
  plant("pictures/picture-000002.png");
  const RunResult r = run({"--headless", "--record", "pictures", "water.dat"});
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_EQ(r.err,
            "atomreel: --record folder \"pictures\" already holds picture-*.png files; name a new "
            "or empty folder\nTry 'atomreel --help' for more information.\n");
  EXPECT_EQ(victim(), "keep\n");
}

TEST_F(PlantedFiles, AFolderWithoutWritePermissionNamesTheFileThatCannotBeWritten) {
  if (running_as_root()) GTEST_SKIP() << "root writes into every folder";
  dir.write("direct.ctl", "&CNTRL IUSEDIRECT=0 /\n");
  // The runner's own files must be there before the folder is closed.
  for (const char* name : {".stdin", ".stdout", ".stderr"}) dir.write(name, "");
  chmod(dir.path().c_str(), 0555);
  const RunResult scratch = run({"--headless", "--keys", "FB", "water.dat"});
  const RunResult snapshot = run({"--headless", "--keys", "P", "water.dat", "direct.ctl"});
  chmod(dir.path().c_str(), 0755);
  // The scratch file goes to the temporary folder; the run goes on.
  EXPECT_EQ(scratch.exit_status, 0) << scratch.err;
  EXPECT_EQ(scratch.err, "");
  EXPECT_NE(scratch.out.find("\natomreel: ./atomreel.dac cannot be written (Permission denied): "
                             "the frames for stepping go to a temporary file in "),
            std::string::npos)
      << scratch.out;
  EXPECT_EQ(snapshot.exit_status, 1);
  EXPECT_EQ(snapshot.err, "atomreel: cannot write ./atomreel.ps1: Permission denied\n");
}

// Root may write into every folder, but not onto a read-only file system.
TEST_F(PlantedFiles, AReadOnlyFolderKeepsTheScratchFileInTheTemporaryFolder) {
  testing::TmpfsFolder ro(dir.path() / "ro", 1 << 16);
  if (!ro.mounted()) GTEST_SKIP() << ro.why_not();
  std::filesystem::copy_file(dir.path() / "water.dat", ro.path() / "water.dat");
  ro.write_file("direct.ctl", "&CNTRL IUSEDIRECT=0 /\n");
  ASSERT_TRUE(ro.make_read_only());
  const std::string tmp = "TMPDIR=" + dir.path().string();
  const RunResult scratch = finish_program(
      start_program(ro.path(), {"--headless", "--keys", "FBW", "water.dat"}, "", {tmp}, dir.path()),
      time_bound);
  EXPECT_EQ(scratch.exit_status, 1);
  EXPECT_NE(scratch.out.find("\natomreel: ./atomreel.dac cannot be written (Read-only file "
                             "system): the frames for stepping go to a temporary file in " +
                             dir.path().string() + " instead\n"),
            std::string::npos)
      << scratch.out;
  // Stepping worked; the dump is the clear message it always was.
  EXPECT_EQ(scratch.err, "atomreel: cannot write ./atomreel.out: Read-only file system\n");
  const RunResult snapshot = finish_program(
      start_program(ro.path(), {"--headless", "--keys", "P", "water.dat", "direct.ctl"}, "", {},
                    dir.path()),
      time_bound);
  EXPECT_EQ(snapshot.exit_status, 1);
  EXPECT_EQ(snapshot.err, "atomreel: cannot write ./atomreel.ps1: Read-only file system\n");
}

}  // namespace
}  // namespace atomreel::e2e
