// Pieces the readers of program outputs share; see program_output.h. Numbers
// go through the one-pass scanner first and through the free-format parser
// only when it declines, so a row costs what a layout-0 record costs.
#include "input/program_output.h"

#include <algorithm>
#include <ostream>

#include "core/fortran_numbers.h"
#include "input/plain_words.h"

namespace atomreel {
namespace {

constexpr std::size_t quoted_limit = 60;  // a whole row of most outputs
constexpr std::size_t shortest_rule = 5;

std::size_t skip_separators(std::string_view line, std::size_t pos) {
  while (pos < line.size() && is_word_separator(line[pos])) ++pos;
  return pos;
}

// The title is composed in place: no text is allocated per frame.
void append(TextLine& title, int& at, std::string_view text) {
  for (char ch : text) {
    if (at >= TextLine::length()) return;
    title.chars[static_cast<std::size_t>(at++)] = ch;
  }
}

}  // namespace

bool is_rule(std::string_view line) {
  const std::string_view t = trimmed_blanks(line);
  return t.size() >= shortest_rule && t.find_first_not_of('-') == std::string_view::npos;
}

namespace {

// The plain scan first (the common case); a word it does not take whole goes
// to the Fortran parser, which knows the D exponents and the like.
template <class T>
bool take_value(std::string_view line, std::size_t& pos, T& value,
                bool (*parse)(std::string_view, T&)) {
  std::size_t p = skip_separators(line, pos);
  if (p >= line.size()) return false;
  std::size_t q = p;
  if (read_plain_word(line, q, value)) {
    pos = q;
    return true;
  }
  const std::string_view word = next_word(line, p);
  if (!parse(word, value)) return false;
  pos = p;
  return true;
}

}  // namespace

bool take_number(std::string_view line, std::size_t& pos, float& value) {
  return take_value(line, pos, value, parse_fortran_real);
}

bool take_integer(std::string_view line, std::size_t& pos, int32_t& value) {
  return take_value(line, pos, value, parse_fortran_int);
}

bool rest_is_blank(std::string_view line, std::size_t pos) {
  return skip_separators(line, pos) == line.size();
}

// Outputs align their columns with runs of blanks; one blank between the
// words is easier to read in a message.
std::string quoted(std::string_view text) {
  std::string words;
  std::size_t pos = 0;
  for (std::string_view w = next_word(text, pos); !w.empty(); w = next_word(text, pos)) {
    if (!words.empty()) words += ' ';
    words.append(w);
  }
  const bool cut = words.size() > quoted_limit;
  words.resize(std::min(words.size(), quoted_limit));
  return "'" + words + (cut ? "...'" : "'");
}

void set_energy_title(ReadContext& c, std::string_view value, std::string_view method) {
  if (c.settings.IFRAMETEXT != 1) return;
  TextLine& title = c.frame.frame_title;
  title.assign("");
  int at = 0;
  append(title, at, "E = ");
  append(title, at, value);
  append(title, at, " Eh");
  if (method.empty()) return;
  append(title, at, " (");
  append(title, at, method);
  append(title, at, ")");
}

void clear_frame_title(ReadContext& c) {
  if (c.settings.IFRAMETEXT == 1) c.frame.frame_title.assign("");
}

void take_heading(ReadContext& c, Orientation kind) {
  c.frame.output_scan.heading_line = c.source.line_number();
  c.frame.output_scan.heading_kind = kind;
}

bool heading_taken(const ReadContext& c) {
  const OutputScanState& st = c.frame.output_scan;
  return st.heading_line != 0 && st.heading_line == c.source.line_number();
}

FrameOutcome block_cut_off(const ReadContext& c, long heading_line, const std::string& what) {
  return cut_off_frame(c, heading_line,
                       what + " (the block begins at line " + std::to_string(heading_line) + ")");
}

}  // namespace atomreel
