// What the coordinate readers share: the reading context, the table of
// layouts keyed by INPUTFORMAT, and the helpers every layout family uses
// (title and cell lines, slot and capacity checks, fixed columns). Each
// family reads one frame's records into positions 1..atom_count of the frame
// arrays as input values; the caller turns them into stored coordinates.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/capacity.h"
#include "input/frame.h"
#include "platform/text_source.h"
#include "settings/settings.h"

namespace atomreel {

struct ReadContext {
  Settings& settings;
  Frame& frame;
  TextSource& source;
  std::ostream* console = nullptr;
  int32_t frame_number = 0;  // for messages; 0 while the header is read
  int32_t atom = 0;          // atom record being read, for messages; 0: none
  bool preread = false;      // scanned layouts may meet the end of their frames
  int32_t frames_announced = 0;  // by the header or NFRAMEIN, for messages; 0: none
  bool warned = false;  // the layout's once-a-run warning was given (the pre-read gives it)
};

enum class FrameOutcome { read, no_more_frames };

// Reads title, cell and the atom records of the next frame; sets atom_count.
using FrameReader = FrameOutcome (*)(ReadContext&);
// Reads the header and returns the frame count it gives.
using HeaderReader = int32_t (*)(ReadContext&);

enum class FrameCountSource {
  header,   // the header gives the frame count
  single,   // one frame, no scratch file
  scanned,  // the frames are found by scanning; their end ends the pre-read
};

// What the coordinates a layout reads are measured in.
enum class LengthUnits {
  by_iunit,  // the free-format layouts: IUNIT says (crystal coordinates with 5)
  angstrom,  // the formats that say their own unit: the reader converts
};

struct Layout {
  int32_t format;
  FrameCountSource frames;
  HeaderReader read_header;  // null when there is no header
  FrameReader read_frame;
  LengthUnits units = LengthUnits::by_iunit;
  bool gives_cell = false;  // its files may hold the cell (frame_cell_vectors)
  // Reading a frame goes on from what the frame before left in the Frame
  // (a heading, a place in the output, the models parsed at start): its
  // frames cannot be read by another thread ahead of the pictures.
  bool reads_on_from_frame_before = false;
};

// Null when the format has no layout.
const Layout* find_layout(int32_t format);

// ---- the families (free_format_layouts.cpp, zmatrix_reader.cpp, xyz_reader.cpp and one
// file per format from 23 on) ----
int32_t read_header_frame_count(ReadContext& c);    // 0-4
int32_t read_header_with_atoms(ReadContext& c);     // 9
int32_t read_header_with_slots(ReadContext& c);     // 10
FrameOutcome read_frame_layout0(ReadContext& c);
FrameOutcome read_frame_layout1(ReadContext& c);
FrameOutcome read_frame_layout2(ReadContext& c);
FrameOutcome read_frame_layout3(ReadContext& c);
FrameOutcome read_frame_layout4(ReadContext& c);
FrameOutcome read_frame_layout9(ReadContext& c);
FrameOutcome read_frame_layout10(ReadContext& c);
FrameOutcome read_frame_layout11(ReadContext& c);
FrameOutcome read_frame_zmatrix(ReadContext& c);  // 21
FrameOutcome read_frame_xyz(ReadContext& c);      // 22
FrameOutcome read_frame_extxyz(ReadContext& c);   // 23
FrameOutcome read_frame_pdb(ReadContext& c);      // 24 (pdb_reader.cpp)
FrameOutcome read_frame_mmcif(ReadContext& c);    // 25 (cif_reader.cpp)
FrameOutcome read_frame_small_cif(ReadContext& c);  // 26 (cif_reader.cpp)
FrameOutcome read_frame_gro(ReadContext& c);      // 27
FrameOutcome read_frame_lammps(ReadContext& c);   // 28 (lammps_reader.cpp)
FrameOutcome read_frame_poscar(ReadContext& c);   // 29 (vasp_reader.cpp)
FrameOutcome read_frame_xdatcar(ReadContext& c);  // 30 (vasp_reader.cpp)
FrameOutcome read_frame_gaussian(ReadContext& c);  // 31
FrameOutcome read_frame_orca(ReadContext& c);      // 32
FrameOutcome read_frame_molden(ReadContext& c);    // 33

// ---- frame counting by scanning the file (frame_counter.cpp) ----
struct ScanState {
  int32_t count = 0;  // frames found
  long pending = 0;   // lines still belonging to the frame being passed
  long atoms_pending = 0;  // of those, the atom lines (a layout that needs them)
  bool stop = false;  // nothing more to count
  bool line_unterminated = false;  // the line given is the last one, without its line end
  // Words of a whole atom line: XYZ symbol x y z; extended XYZ and LAMMPS
  // the columns their frame's head names.
  int32_t atom_words = 4;
  int32_t stage = 0;  // which line of a frame's head comes next (LAMMPS, VASP)
  int32_t atom_capacity = default_atom_capacity;  // of the frames being counted
};
using LineCounter = void (*)(std::string_view line, ScanState& state);
void count_zmatrix_line(std::string_view line, ScanState& state);
void count_xyz_line(std::string_view line, ScanState& state);
// A format whose frames are counted over the whole file at once, from where
// source stands; growing: a last line without its line end is not taken.
using FileCounter = int32_t (*)(TextSource& source, bool growing);
void count_extxyz_line(std::string_view line, ScanState& state);
void count_gro_line(std::string_view line, ScanState& state);
void count_gaussian_line(std::string_view line, ScanState& state);  // blocks of any orientation
int32_t count_gaussian_frames(TextSource& source, bool growing);     // of the file's orientation
void count_orca_line(std::string_view line, ScanState& state);
void count_molden_line(std::string_view line, ScanState& state);
void count_lammps_line(std::string_view line, ScanState& state);
void count_xdatcar_line(std::string_view line, ScanState& state);
void count_pdb_line(std::string_view line, ScanState& state);
// The frames the pre-read stored for a file it parsed whole (CIF).
int32_t count_stored_models(const Frame& frame);
// True when a complete frame of the scanned layout, of at most atom_capacity
// atoms, follows the current position of source (which it reads on).
bool another_frame_follows(const Settings& s, int32_t atom_capacity, TextSource& source);

// ---- shared helpers (coordinate_helpers.cpp) ----
// The title line, when IFRAMETEXT = 1. False at the end of the input.
bool read_title_line(ReadContext& c);
// The cell line, when IUNIT = 5. False when the input ends before it;
// raises InputError when it cannot be read.
bool read_cell_line(ReadContext& c);
// Points the cell display appends to every frame (0 when it is off).
int32_t cell_points_of(const Settings& s);
// Writes the capacity message and raises InputError when n atoms plus the
// cell points do not fit in a frame (atom_capacity of the context's frame).
void check_atom_capacity(ReadContext& c, int32_t n);
// Raises InputError for a slot outside 1 to 508.
void check_slot(const ReadContext& c, int32_t slot);
// A frame that the end of the file cuts off is no frame: the pre-read drops
// it with one warning naming the line where it began, and the frames before
// it are all the frames. Nothing is said when there is no complete frame
// ("No frames found" follows).
void warn_incomplete_last_frame(const ReadContext& c, long first_line);
// The end of the input inside the frame that began at first_line: in the
// pre-read of a file, after complete frames, that frame is dropped with the
// warning above; otherwise (a first frame cut short, a stream, a pass) it is
// the input error what, at the current line.
FrameOutcome cut_off_frame(const ReadContext& c, long first_line, const std::string& what);
// No frame where the next one would begin (the input ends there, or a file
// of one frame is asked for another): the pre-read and a stream have read
// all the frames; a pass asked for more than the file holds, the input
// error what.
FrameOutcome no_further_frame(const ReadContext& c, std::string_view what);
// The next line, when it is whole: false at the end of the input, or at a
// last line the writer has not finished (no line end after it).
bool next_ended_line(ReadContext& c, std::string_view& line);
// A last line without its line end that holds fewer than words words: the
// writer stopped in the middle of it. Readers and frame counters judge a
// line alike with it, so a pass counts exactly the frames the pre-read kept.
bool fewer_words_than(std::string_view line, int32_t words);
inline bool line_cut_short(std::string_view line, bool line_ended, int32_t words) {
  return !line_ended && fewer_words_than(line, words);
}
// Raises InputError at the line last read.
[[noreturn]] void fail_at_line(const ReadContext& c, const std::string& message);
// At most limit characters of text in apostrophes, "..." when cut, for messages.
std::string quoted_input(std::string_view text, std::size_t limit = 40);
// Nothing but blanks and tabs.
bool is_blank_line(std::string_view line);
// The next line of text from pos, without its line end (LF or CR LF);
// false at the end of text.
bool next_text_line(std::string_view text, std::size_t& pos, std::string_view& line);
// A word that is a whole real constant.
bool is_real_word(std::string_view word);
// A word of letters only.
bool all_letters(std::string_view word);
// Without the blanks and tabs around it.
std::string_view trimmed_blanks(std::string_view text);
// A negative atom count is a broken file.
void check_atom_count(const ReadContext& c, int32_t n);
// CHEMSYMB of the slot and two blanks.
void set_symbol_label(ReadContext& c, int32_t i, int32_t slot);
// Columns first..last (1-based) of a line, as far as the line reaches.
std::string_view columns(std::string_view line, int first, int last);
// First slot 1 to 500 whose CHEMSYMB matches, exactly or else ignoring case;
// 0 when none does.
int32_t find_symbol_any_case(const Settings& s, std::string_view symbol);
// The tests of the format detection for the layouts their reader files
// know: whether a file's first lines (head) plainly are that format.
bool starts_as_lammps_dump(std::string_view head, const Settings& s);  // 28
bool starts_as_poscar(std::string_view head, const Settings& s);       // 29
bool starts_as_xdatcar(std::string_view head, const Settings& s);      // 30
// True when the file at path starts like a standard XYZ file: a line holding
// one integer, any line, then a line beginning with a chemical symbol.
bool looks_like_standard_xyz(const std::string& path, const Settings& s);
// What separates the words of a line: blanks, tabs and commas.
inline bool is_word_separator(char c) { return c == ' ' || c == '\t' || c == ','; }
// Next blank- or comma-separated word of text from pos; empty at the end.
std::string_view next_word(std::string_view text, std::size_t& pos);

// The console line at the frame capacity, with the option that raises it
// ("; --max-frames raises the limit"), unless it is the largest.
std::string too_many_frames_message(int32_t frame_capacity);

}  // namespace atomreel
