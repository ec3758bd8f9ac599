// The NAMELIST group reader. Records are skipped up to "$NAME" or "&NAME";
// then come assignments name[(subscripts)][(substring)] = values, until a $,
// & or / where a name is expected. Values follow list-directed rules: r*v
// repeats, two separators in a row or r* alone leave an element unchanged.
// Where the rules are silent the usual Fortran compilers decide: a "!"
// outside a text begins a comment to the end of the record, a name may end
// a record with its "=" on the next, a null past the end of an array is
// ignored, a text may go on over a record end, and the end of the file
// inside a group is an error (the settings read so far stay changed). What
// a token is decides its fault before where it stands: one that is no value
// is a syntax error even past the end of an array. Every name given a value
// is marked as given in the settings.
#include "settings/namelist.h"

#include <array>
#include <string>

#include "core/ascii_case.h"
#include "core/errors.h"
#include "core/fortran_numbers.h"
#include "settings/settings_registry.h"

namespace atomreel {

namespace {

constexpr const char* no_such_name = "No such name in NAMELIST";
constexpr const char* expected_equals = "Expected '=' in NAMELIST input";
constexpr const char* illegal_conversion = "Illegal type conversion in NAMELIST input";
constexpr const char* too_many = "Too many elements specified in NAMELIST input";
constexpr const char* expected_paren = "Expected ')' in NAMELIST input";
constexpr const char* expected_comma = "Expected ',' in NAMELIST input";
constexpr const char* expected_colon = "Expected ':' in NAMELIST input";
constexpr const char* expected_star = "Expected '*' in NAMELIST input";
constexpr const char* digit_expected = "Digit expected in NAMELIST input";
constexpr const char* positive_expected = "Positive constant expected in NAMELIST input";
constexpr const char* syntax_error = "Syntax error in NAMELIST input";

constexpr std::size_t detail_limit = 60;
constexpr int longest_text = 50;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_char(char c) { return is_letter(c) || is_digit(c) || c == '$' || c == '_'; }
bool is_end_mark(char c) { return c == '$' || c == '&' || c == '/'; }
bool is_comment_start(char c) { return c == '!'; }
bool ends_value(char c) { return is_blank(c) || c == ',' || is_end_mark(c) || is_comment_start(c); }

// An optional sign and digits only: an integer, if one too large to hold.
bool is_whole_number(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text) {
    if (!is_digit(c)) return false;
  }
  return true;
}

// Whether a token reads as a number at all, whatever kind the setting has
// (a whole number too long for any setting is still a number).
bool is_number(std::string_view token) {
  float real = 0;
  return is_whole_number(token) || parse_fortran_real(token, real);
}
std::string upper_text(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

// A decoded text value (only the characters any setting can hold are kept).
struct TextValue {
  std::array<char, longest_text> chars{};
  int length = 0;
};

// Where an assignment starts: the first element and, for a text, the
// character positions it changes.
struct Target {
  int element = 0;  // 0-based, storage order
  int first_char = 1;
  int last_char = 0;
};

class GroupReader {
 public:
  GroupReader(TextSource& source, SettingGroup group, Settings& settings, StartingView* start)
      : source_(source), group_(group), settings_(settings), start_(start) {}

  bool read(std::string_view group_name) {
    if (!find_start(group_name)) return false;
    while (read_assignment()) {
    }
    return true;
  }

 private:
  bool find_start(std::string_view group_name);
  bool read_assignment();
  Target read_designator(const SettingEntry& entry, std::string_view name);
  void read_substring(const SettingEntry& entry, std::string_view name, Target& target);
  int read_index(std::string_view name);
  void read_values(const SettingEntry& entry, std::string_view name, Target target);
  void read_text(TextValue& value);
  void store(const SettingEntry& entry, std::string_view name, const Target& target, int element,
             std::string_view number, const TextValue* text);
  void store_text(const SettingEntry& entry, const Target& target, int element,
                  const TextValue& text);

  // The end of the record itself; inside a text a "!" is just a character.
  bool at_record_end() const { return pos_ >= line_.size(); }
  // Where the record's items end: its end, or a comment.
  bool at_line_end() const { return at_record_end() || is_comment_start(line_[pos_]); }
  char current() const { return line_[pos_]; }
  void skip_blanks() {
    while (!at_line_end() && is_blank(current())) ++pos_;
  }
  // Skips blanks and record ends; false at the end of the file.
  bool skip_to_next_char() {
    for (;;) {
      skip_blanks();
      if (!at_line_end()) return true;
      if (!source_.next_line(line_)) return false;
      pos_ = 0;
    }
  }
  void need_next_char() {
    if (!skip_to_next_char()) fault(syntax_error, "end of file before the end of the group");
  }
  // Whether the word at pos_ is the name of a next assignment (followed by
  // "=" or "(", or by the record end or a comment, after which its "=" may
  // come), not a value written without quotes.
  bool name_follows() const {
    std::size_t p = pos_;
    while (p < line_.size() && is_name_char(line_[p])) ++p;
    while (p < line_.size() && is_blank(line_[p])) ++p;
    return p == line_.size() || is_comment_start(line_[p]) || line_[p] == '=' || line_[p] == '(';
  }
  // The text from pos_ to the next separator or comment, for messages.
  std::string_view word_here() const {
    std::size_t end = pos_;
    while (end < line_.size() && !is_blank(line_[end]) && line_[end] != ',' &&
           !is_comment_start(line_[end])) {
      ++end;
    }
    return line_.substr(pos_, end - pos_);
  }
  [[noreturn]] void fault(const char* text, std::string_view detail) const {
    std::string message = text;
    if (!detail.empty()) message += " (" + std::string(detail.substr(0, detail_limit)) + ")";
    throw InputError(source_.name(), source_.line_number(), message);
  }

  TextSource& source_;
  SettingGroup group_;
  Settings& settings_;
  StartingView* start_;
  std::string_view line_;
  std::size_t pos_ = 0;
  std::string name_;  // the name being assigned, kept while its line changes
};

// Skips every record until one whose first non-blank character is $ or &,
// followed by the group name and a blank, a tab or the record end.
bool GroupReader::find_start(std::string_view group_name) {
  while (source_.next_line(line_)) {
    pos_ = 0;
    skip_blanks();
    if (at_line_end() || (current() != '$' && current() != '&')) continue;
    std::size_t name_end = pos_ + 1 + group_name.size();
    if (name_end > line_.size()) continue;
    if (!same_ignoring_case(line_.substr(pos_ + 1, group_name.size()), group_name)) continue;
    if (name_end < line_.size() && !is_blank(line_[name_end]) &&
        !is_comment_start(line_[name_end])) {
      continue;
    }
    pos_ = name_end;
    return true;
  }
  return false;
}

// One name = values; false when the group ends instead.
bool GroupReader::read_assignment() {
  for (;;) {
    need_next_char();
    if (current() != ',') break;
    ++pos_;
  }
  if (is_end_mark(current())) return false;  // the rest of this record is not read
  if (!is_letter(current())) fault(syntax_error, word_here());
  std::size_t start = pos_;
  while (!at_line_end() && is_name_char(current())) ++pos_;
  name_ = upper_text(line_.substr(start, pos_ - start));
  const SettingEntry* entry = find_setting(name_, group_);
  if (entry == nullptr) fault(no_such_name, name_);
  Target target = read_designator(*entry, name_);
  need_next_char();  // the "=" may stand on the next record
  if (current() != '=') fault(expected_equals, name_);
  ++pos_;
  read_values(*entry, name_, target);
  return true;
}

// Optional subscripts (two for ROTATE) and, for a text, a substring (a:b).
Target GroupReader::read_designator(const SettingEntry& entry, std::string_view name) {
  Target target;
  target.last_char = entry.text_length;
  need_next_char();  // so may a subscript
  bool text_scalar = entry.kind == SettingKind::text && entry.count == 1;
  if (!at_line_end() && current() == '(' && !text_scalar) {
    ++pos_;
    int i = read_index(name);
    int j = 1;
    skip_blanks();
    if (entry.rows > 0) {
      if (at_line_end() || current() != ',') fault(expected_comma, name);
      ++pos_;
      j = read_index(name);
      skip_blanks();
    }
    if (at_line_end() || current() != ')') fault(expected_paren, name);
    ++pos_;
    int rows = entry.rows > 0 ? entry.rows : entry.count;
    int columns = entry.count / rows;
    if (i < 1 || i > rows || j < 1 || j > columns) {
      std::string subscript = std::string(name) + "(" + std::to_string(i);
      if (entry.rows > 0) subscript += "," + std::to_string(j);
      fault(syntax_error, subscript + ") is outside the array");
    }
    target.element = (j - 1) * rows + (i - 1);
    skip_blanks();
  }
  if (entry.kind == SettingKind::text && !at_line_end() && current() == '(') {
    read_substring(entry, name, target);
  }
  return target;
}

// (a:b), (:b), (a:) or (:) of a text.
void GroupReader::read_substring(const SettingEntry& entry, std::string_view name, Target& target) {
  ++pos_;
  skip_blanks();
  int first = 1, last = entry.text_length;
  if (at_line_end() || current() != ':') first = read_index(name);
  skip_blanks();
  if (at_line_end() || current() != ':') fault(expected_colon, name);
  ++pos_;
  skip_blanks();
  if (at_line_end() || current() != ')') last = read_index(name);
  skip_blanks();
  if (at_line_end() || current() != ')') fault(expected_paren, name);
  ++pos_;
  if (first < 1 || first > last || last > entry.text_length) {
    fault(syntax_error, std::string(name) + "(" + std::to_string(first) + ":" +
                            std::to_string(last) + ") is outside the text");
  }
  target.first_char = first;
  target.last_char = last;
}

// An integer inside parentheses: optional sign and digits.
int GroupReader::read_index(std::string_view name) {
  skip_blanks();
  std::size_t start = pos_;
  if (!at_line_end() && (current() == '+' || current() == '-')) ++pos_;
  std::size_t digits = pos_;
  while (!at_line_end() && is_digit(current())) ++pos_;
  if (pos_ == digits) fault(digit_expected, name);
  int32_t value = 0;
  if (!parse_fortran_int(line_.substr(start, pos_ - start), value)) value = INT32_MAX;
  return value;
}

// Values from `target` on, until a name or the end of the group comes.
void GroupReader::read_values(const SettingEntry& entry, std::string_view name, Target target) {
  int element = target.element;
  bool after_value = false;  // a comma right after a value only separates
  bool any_item = false;
  TextValue text;
  for (;;) {
    need_next_char();
    char c = current();
    if (c == ',') {
      ++pos_;
      if (!after_value && element < entry.count) ++element;  // null value: element unchanged
      after_value = false;
      any_item = true;
      continue;
    }
    if (is_letter(c) && !any_item && !name_follows()) {
      std::string detail = std::string(name) + "=" + std::string(word_here());
      if (entry.kind == SettingKind::text) detail += ": a text value needs apostrophes";
      fault(syntax_error, detail);
    }
    if (is_end_mark(c) || is_letter(c)) return;
    after_value = true;
    any_item = true;
    std::size_t start = pos_;
    if (c == '\'' || c == '"') {
      read_text(text);
      store(entry, name, target, element++, {}, &text);
      continue;
    }
    std::size_t digits_end = pos_;
    while (digits_end < line_.size() && is_digit(line_[digits_end])) ++digits_end;
    bool repeat = digits_end > pos_ && digits_end < line_.size() && line_[digits_end] == '*';
    if (digits_end > pos_ && digits_end < line_.size() &&
        (line_[digits_end] == '\'' || line_[digits_end] == '"')) {
      fault(expected_star, word_here());
    }
    int count = 1;
    if (repeat) {
      int32_t r = 0;
      if (!parse_fortran_int(line_.substr(pos_, digits_end - pos_), r) || r < 1) {
        fault(positive_expected, word_here());
      }
      count = r;
      pos_ = digits_end + 1;
      if (at_line_end() || ends_value(current())) {  // r* alone: r null values
        element = count < entry.count - element ? element + count : entry.count;
        continue;
      }
    }
    if (current() == '\'' || current() == '"') {
      read_text(text);
      for (int k = 0; k < count; ++k) store(entry, name, target, element++, {}, &text);
      continue;
    }
    std::size_t value_start = pos_;
    while (!at_line_end() && !ends_value(current())) ++pos_;
    std::string_view number = line_.substr(value_start, pos_ - value_start);
    std::size_t star = number.find('*');
    if (star != std::string_view::npos) {
      std::string_view whole = line_.substr(start, pos_ - start);
      fault(star == 0 ? digit_expected : positive_expected, whole);
    }
    for (int k = 0; k < count; ++k) store(entry, name, target, element++, number, nullptr);
  }
}

// A text in apostrophes or quotes; a doubled delimiter stands for one, and a
// record end inside the text is skipped over.
void GroupReader::read_text(TextValue& value) {
  const char delimiter = current();
  ++pos_;
  value.length = 0;
  for (;;) {
    if (at_record_end()) {
      if (!source_.next_line(line_)) fault(syntax_error, "end of file inside a text");
      pos_ = 0;
      continue;
    }
    char c = line_[pos_++];
    if (c == delimiter) {
      if (at_record_end() || current() != delimiter) break;
      ++pos_;
    }
    if (value.length < longest_text) value.chars[static_cast<std::size_t>(value.length++)] = c;
  }
  if (!at_line_end() && !ends_value(current())) {
    fault(syntax_error, name_ + ": text followed by " + std::string(word_here()));
  }
}

// One value into element `element`: a number (text empty) or a text. Only a
// value that is stored marks its name as given.
void GroupReader::store(const SettingEntry& entry, std::string_view name, const Target& target,
                        int element, std::string_view number, const TextValue* text) {
  std::string detail = std::string(name) + "=";
  if (text == nullptr && !is_number(number)) fault(syntax_error, detail + std::string(number));
  if (element >= entry.count) fault(too_many, name);
  if (entry.kind == SettingKind::text) {
    if (text == nullptr) fault(illegal_conversion, detail + std::string(number));
    store_text(entry, target, element, *text);
  } else if (text != nullptr) {
    fault(illegal_conversion,
          detail + "'" + std::string(text->chars.data(), static_cast<std::size_t>(text->length)) + "'");
  } else if (entry.kind == SettingKind::integer) {
    // A number that is no whole number (1.5, 1e3) is a real given to an
    // integer; a whole number that does not fit says so.
    if (!parse_fortran_int(number, *entry.integer_at(settings_, start_, element))) {
      if (is_whole_number(number)) {
        throw InputError(source_.name(), source_.line_number(),
                         (detail + std::string(number)).substr(0, detail_limit) +
                             " is too large for an integer setting");
      }
      fault(illegal_conversion, detail + std::string(number));
    }
  } else if (!parse_fortran_real(number, *entry.real_at(settings_, start_, element))) {
    fault(syntax_error, detail + std::string(number));
  }
  mark_setting_given(settings_, entry);
}

// Characters first_char..last_char of the text element, blank-padded.
void GroupReader::store_text(const SettingEntry& entry, const Target& target, int element,
                             const TextValue& text) {
  char* chars = entry.text_at(settings_, start_, element);
  for (int p = target.first_char; p <= target.last_char; ++p) {
    int k = p - target.first_char;
    chars[p - 1] = k < text.length ? text.chars[static_cast<std::size_t>(k)] : ' ';
  }
}

}  // namespace

bool read_cntrl_group(TextSource& source, Settings& settings, StartingView start) {
  return GroupReader(source, SettingGroup::cntrl, settings, &start).read("CNTRL");
}

bool read_ps_group(TextSource& source, Settings& settings) {
  return GroupReader(source, SettingGroup::ps, settings, nullptr).read("PS");
}

}  // namespace atomreel
