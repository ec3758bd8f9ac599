// Pieces every coordinate layout uses: the title and cell lines, the checks
// of slots and capacities, the end of the input inside or between frames,
// lines and words, column cutting and the symbol lookup that ignores case.
// Messages here carry no frame or atom: the caller of a frame read adds that
// context once.
#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

#include "core/ascii_case.h"
#include "core/capacity.h"
#include "core/errors.h"
#include "input/coordinate_readers.h"
#include "input/crystal.h"
#include "core/fortran_numbers.h"
#include "input/free_format.h"

namespace atomreel {
namespace {

std::string raise_atoms_hint(int32_t atom_capacity) {
  return atom_capacity < largest_atom_capacity ? "; --max-atoms raises the limit" : "";
}

std::string too_many_atoms_message(int32_t atom_capacity) {
  return " Input error: Too many atoms (max " + std::to_string(atom_capacity) + ")" +
         raise_atoms_hint(atom_capacity);
}

}  // namespace

bool read_title_line(ReadContext& c) {
  if (c.settings.IFRAMETEXT != 1) return true;
  std::string_view line;
  if (!c.source.next_line(line)) return false;
  c.frame.frame_title.assign(line);
  return true;
}

bool read_cell_line(ReadContext& c) {
  if (c.settings.IUNIT != 5) return true;
  ListRead read(c.source);
  const ReadStatus first = read.read(c.frame.frame_cell(1));
  if (first == ReadStatus::end_of_input) return false;
  if (first == ReadStatus::bad_value) {
    throw InputError(c.source.name(), c.source.line_number(),
                     "Bad real '" + std::string(read.last_bad_text()) + "' in the cell line");
  }
  for (int k = 2; k <= 6; ++k) read.read_or_throw(c.frame.frame_cell(k));
  return true;
}

int32_t cell_points_of(const Settings& s) {
  return s.IDISPLAYCELL == 1 ? cell_point_count(s) : 0;
}

std::string too_many_frames_message(int32_t frame_capacity) {
  return " Input error: Too many frames (max " + std::to_string(frame_capacity) + ")" +
         (frame_capacity < largest_frame_capacity ? "; --max-frames raises the limit" : "");
}

void check_atom_capacity(ReadContext& c, int32_t n) {
  const int32_t cell_points = cell_points_of(c.settings);
  const int32_t capacity = atom_capacity(c.frame);
  if (static_cast<int64_t>(n) + cell_points <= capacity) return;
  if (c.console != nullptr) *c.console << too_many_atoms_message(capacity) << '\n' << std::flush;
  std::string what = std::to_string(n) + " atoms";
  if (cell_points > 0) what += " and " + std::to_string(cell_points) + " cell points";
  throw InputError(c.source.name(), c.source.line_number(),
                   what + " do not fit in a frame (max " + std::to_string(capacity) + ")" +
                       raise_atoms_hint(capacity));
}

void check_slot(const ReadContext& c, int32_t slot) {
  if (slot >= 1 && slot <= element_slots) return;
  throw InputError(c.source.name(), c.source.line_number(),
                   "element slot " + std::to_string(slot) + " is outside 1 to " +
                       std::to_string(element_slots));
}

void check_atom_count(const ReadContext& c, int32_t n) {
  if (n >= 0) return;
  throw InputError(c.source.name(), c.source.line_number(),
                   "atom count " + std::to_string(n) + " is negative");
}

void set_symbol_label(ReadContext& c, int32_t i, int32_t slot) {
  c.frame.atom_label(i).assign(c.settings.CHEMSYMB(slot).view());
}

std::string_view columns(std::string_view line, int first, int last) {
  const auto begin = static_cast<std::size_t>(first - 1);
  if (line.size() <= begin) return {};
  const std::size_t end = std::min(line.size(), static_cast<std::size_t>(last));
  return line.substr(begin, end - begin);
}

void warn_incomplete_last_frame(const ReadContext& c, long first_line) {
  const int32_t complete = c.frame_number - 1;
  if (c.console == nullptr || complete < 1) return;
  *c.console << "the last frame of " << c.source.name() << " is incomplete (line " << first_line
             << "); showing the " << complete
             << (complete == 1 ? " complete frame" : " complete frames") << '\n'
             << std::flush;
}

FrameOutcome cut_off_frame(const ReadContext& c, long first_line, const std::string& what) {
  // A trajectory still being written, or cut short: the pre-read drops that
  // frame, and a pass never gets to it, as its count is of complete frames.
  // A first frame cut short (a wrong atom count, most likely) and a stream
  // that stops there are faults.
  if (c.preread && c.settings.IREADSTDINP != 1 && c.frame_number > 1) {
    warn_incomplete_last_frame(c, first_line);
    return FrameOutcome::no_more_frames;
  }
  fail_at_line(c, what);
}

FrameOutcome no_further_frame(const ReadContext& c, std::string_view what) {
  if (c.preread || c.settings.IREADSTDINP == 1) return FrameOutcome::no_more_frames;
  fail_at_line(c, std::string(what));
}

bool next_ended_line(ReadContext& c, std::string_view& line) {
  return c.source.next_line(line) && c.source.line_ended();
}

bool fewer_words_than(std::string_view line, int32_t words) {
  std::size_t pos = 0;
  for (int32_t k = 0; k < words; ++k) {
    if (next_word(line, pos).empty()) return true;
  }
  return false;
}

void fail_at_line(const ReadContext& c, const std::string& message) {
  throw InputError(c.source.name(), c.source.line_number(), message);
}

std::string quoted_input(std::string_view text, std::size_t limit) {
  std::string out(1, '\'');
  out.append(text.substr(0, limit));
  out.append(text.size() > limit ? "...'" : "'");
  return out;
}

bool is_blank_line(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool next_text_line(std::string_view text, std::size_t& pos, std::string_view& line) {
  if (pos >= text.size()) return false;
  std::size_t end = text.find('\n', pos);
  if (end == std::string_view::npos) end = text.size();
  line = text.substr(pos, end - pos);
  pos = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

bool is_real_word(std::string_view word) {
  float v = 0;
  return parse_fortran_real(word, v);
}

bool all_letters(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
  });
}

std::string_view trimmed_blanks(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

int32_t find_symbol_any_case(const Settings& s, std::string_view symbol) {
  if (symbol.empty() || symbol.size() > 2 || symbol[0] == ' ') return 0;
  const Symbol wanted(symbol);
  for (int slot = 1; slot <= 500; ++slot) {
    if (s.CHEMSYMB(slot).view() == wanted.view()) return slot;
  }
  for (int slot = 1; slot <= 500; ++slot) {
    if (same_ignoring_case(s.CHEMSYMB(slot).view(), wanted.view())) return slot;
  }
  return 0;
}

std::string_view next_word(std::string_view text, std::size_t& pos) {
  // A local index the compiler keeps in a register: this runs for every word
  // of every XYZ atom line.
  std::size_t i = pos;
  while (i < text.size() && is_word_separator(text[i])) ++i;
  const std::size_t start = i;
  while (i < text.size() && !is_word_separator(text[i])) ++i;
  pos = i;
  return {text.data() + start, i - start};
}

// Only a hint to a message already on its way: a line too long or a read
// that fails here says no, and the message that asked is the one shown.
bool looks_like_standard_xyz(const std::string& path, const Settings& s) {
  if (path.empty()) return false;
  TextSource file;
  if (!file.open_file(path)) return false;
  try {
    std::string_view line;
    if (!file.next_line(line)) return false;
    std::size_t pos = 0;
    int32_t count = 0;
    if (!parse_fortran_int(next_word(line, pos), count) || count < 0) return false;
    if (!next_word(line, pos).empty()) return false;
    if (!file.next_line(line) || !file.next_line(line)) return false;
    pos = 0;
    const std::string_view symbol = next_word(line, pos);
    return all_letters(symbol) && find_symbol_any_case(s, symbol) != 0;
  } catch (const InputError&) {
    return false;
  }
}

}  // namespace atomreel
