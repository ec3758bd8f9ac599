// List-directed reading: values are cut out of the current line in place and
// converted without allocation, through the Fortran constant parsing of
// core/fortran_numbers.h; a plain decimal is taken from the line in the same
// single pass. An undelimited text may not hold an asterisk.
#include "input/free_format.h"

#include <string>

#include "core/errors.h"
#include "core/fortran_numbers.h"
#include "core/plain_numbers.h"
#include "input/coordinate_readers.h"

namespace atomreel {

namespace {

using list_chars::is_blank;
using list_chars::is_digit;
using list_chars::is_separator;

// Per thread: the frame reader ahead of the pictures counts its own reads.
thread_local uint64_t unchanged_items = 0;

// The status of an item that keeps its value: a null value or a slash.
ReadStatus left_unchanged(bool slash) {
  ++unchanged_items;
  return slash ? ReadStatus::ended : ReadStatus::ok;
}

}  // namespace

uint64_t items_left_unchanged() { return unchanged_items; }

ListRead::ListRead(TextSource& source) : source_(source) {}

ListRead::ListRead(TextSource& source, std::string_view first_line)
    : source_(source), line_(first_line), have_line_(true) {}

// A destructor must not throw: a line that cannot be skipped here (too long,
// a failing read) raises its error again at the next read of the source.
ListRead::~ListRead() {
  try {
    finish();
  } catch (...) {
  }
}

bool ListRead::load_line() {
  if (!source_.next_line(line_)) return false;
  have_line_ = true;
  pos_ = 0;
  return true;
}

// Finds the next item: a value (text set), a null value, the slash, the end of
// the input, or a bad repeat factor (text set).
ListRead::Item ListRead::next_item(std::string_view& text, bool character) {
  if (finished_ || slash_seen_) return Item::slash;
  if (repeat_left_ > 0) {
    --repeat_left_;
    text = repeat_text_;
    quoted_ = repeat_quoted_;
    return repeat_null_ ? Item::null : Item::value;
  }
  const Item item = to_next_value();
  return item == Item::value ? value_at_pos(text, character) : item;
}

// As next_item for a number, but a plain value is converted on the way and
// stored at once (stored true), so its text is scanned only once.
template <class T>
ListRead::Item ListRead::next_number(std::string_view& text, T& value, bool& stored) {
  stored = false;
  if (finished_ || slash_seen_ || repeat_left_ > 0) return next_item(text, false);
  const Item item = to_next_value();
  if (item != Item::value) return item;
  quoted_ = false;
  if (read_plain_number(line_, pos_, value)) {
    stored = true;
    return Item::value;
  }
  return value_at_pos(text, false);
}

// Moves over blanks and one comma to the start of the next value and counts it
// as taken (Item::value), or stops at a null value, the slash or the end of
// the input.
ListRead::Item ListRead::to_next_value() {
  for (;;) {
    if (have_line_) {
      // Blanks are by far the most common separator: skip them in one go.
      const char* const begin = line_.data();
      const char* const end = begin + line_.size();
      const char* p = begin + pos_;
      while (p < end && is_blank(*p)) ++p;
      pos_ = static_cast<std::size_t>(p - begin);
    }
    if (!have_line_ || pos_ >= line_.size()) {
      // gfortran takes the end of a blank first line and a comma opening the
      // next line as one separator, not as a null first value.
      if (have_line_ && !item_taken_) after_value_ = true;
      if (!load_line()) return Item::end;
      continue;
    }
    const char c = line_[pos_];
    if (c == ',') {
      ++pos_;
      if (!after_value_) {
        item_taken_ = true;
        return Item::null;
      }
      after_value_ = false;
    } else if (c == '/') {
      slash_seen_ = true;
      return Item::slash;
    } else {
      break;
    }
  }
  after_value_ = true;
  item_taken_ = true;
  return Item::value;
}

// The value at pos_, or r*value, or r* (a null value repeated).
ListRead::Item ListRead::value_at_pos(std::string_view& text, bool character) {
  std::size_t digits_end = pos_;
  while (digits_end < line_.size() && is_digit(line_[digits_end])) ++digits_end;
  if (digits_end == pos_ || digits_end == line_.size() || line_[digits_end] != '*') {
    return scan_value(text, character);
  }
  // r*value or r*
  int32_t count = 0;
  std::size_t start = pos_;
  bool count_ok = parse_fortran_int(line_.substr(start, digits_end - start), count) && count > 0;
  pos_ = digits_end + 1;
  if (!count_ok) {
    while (pos_ < line_.size() && !is_separator(line_[pos_])) ++pos_;
    text = line_.substr(start, pos_ - start);
    return Item::bad;
  }
  repeat_left_ = count - 1;
  if (pos_ >= line_.size() || is_separator(line_[pos_])) {
    repeat_null_ = true;
    return Item::null;
  }
  Item item = scan_value(text, character);
  repeat_null_ = false;
  repeat_text_ = text;
  repeat_quoted_ = quoted_;
  if (item == Item::bad) repeat_left_ = 0;
  return item;
}

// The value starting at pos_: up to the next separator, or a delimited text
// when a character value is wanted.
ListRead::Item ListRead::scan_value(std::string_view& text, bool character) {
  quoted_ = false;
  if (character && (line_[pos_] == '\'' || line_[pos_] == '"')) return scan_quoted(text);
  std::size_t start = pos_;
  while (pos_ < line_.size() && !is_separator(line_[pos_])) ++pos_;
  text = line_.substr(start, pos_ - start);
  return Item::value;
}

// A delimited text: a doubled delimiter stands for one; the text may go on
// over the end of the line. The delimiter must be followed by a separator.
ListRead::Item ListRead::scan_quoted(std::string_view& text) {
  const char delimiter = line_[pos_];
  std::size_t start = pos_++;
  int length = 0;
  quoted_value_.assign("");
  for (;;) {
    if (pos_ >= line_.size()) {
      if (!load_line()) return Item::end;
      start = 0;
      continue;
    }
    char c = line_[pos_++];
    if (c == delimiter) {
      if (pos_ < line_.size() && line_[pos_] == delimiter) {
        ++pos_;
      } else {
        break;
      }
    }
    if (length < Label::length()) quoted_value_(++length) = c;
  }
  quoted_ = true;
  if (pos_ < line_.size() && !is_separator(line_[pos_])) {
    while (pos_ < line_.size() && !is_separator(line_[pos_])) ++pos_;
    text = line_.substr(start, pos_ - start);
    return Item::bad;
  }
  text = line_.substr(start, pos_ - start);
  return Item::value;
}

ReadStatus ListRead::read(int32_t& value) {
  std::string_view text;
  bool stored = false;
  const Item item = next_number(text, value, stored);
  if (stored || (item == Item::value && parse_fortran_int(text, value))) return ReadStatus::ok;
  if (item == Item::value || item == Item::bad) {
    bad_text_ = text;
    return ReadStatus::bad_value;
  }
  if (item == Item::null || item == Item::slash) return left_unchanged(item == Item::slash);
  return ReadStatus::end_of_input;
}

ReadStatus ListRead::read(float& value) {
  std::string_view text;
  bool stored = false;
  const Item item = next_number(text, value, stored);
  if (stored || (item == Item::value && parse_fortran_real(text, value))) return ReadStatus::ok;
  if (item == Item::value || item == Item::bad) {
    bad_text_ = text;
    return ReadStatus::bad_value;
  }
  if (item == Item::null || item == Item::slash) return left_unchanged(item == Item::slash);
  return ReadStatus::end_of_input;
}

ReadStatus ListRead::read(Label& value) {
  std::string_view text;
  Item item = next_item(text, true);
  if (item == Item::value) {
    if (quoted_) {
      value = quoted_value_;
      return ReadStatus::ok;
    }
    if (text.find_first_of("*'\"") == std::string_view::npos) {
      value.assign(text);
      return ReadStatus::ok;
    }
  }
  if (item == Item::value || item == Item::bad) {
    bad_text_ = text;
    return ReadStatus::bad_value;
  }
  if (item == Item::null || item == Item::slash) return left_unchanged(item == Item::slash);
  return ReadStatus::end_of_input;
}

void ListRead::fail(ReadStatus status, const char* kind) {
  if (status == ReadStatus::end_of_input) {
    throw InputError(source_.name(), source_.line_number(), "End of file");
  }
  throw InputError(source_.name(), source_.line_number(),
                   std::string("Bad ") + kind + " " + quoted_input(bad_text_));
}

void ListRead::read_or_throw(int32_t& value) {
  ReadStatus status = read(value);
  if (status != ReadStatus::ok && status != ReadStatus::ended) fail(status, "integer");
}

void ListRead::read_or_throw(float& value) {
  ReadStatus status = read(value);
  if (status != ReadStatus::ok && status != ReadStatus::ended) fail(status, "real");
}

void ListRead::read_or_throw(Label& value) {
  ReadStatus status = read(value);
  if (status != ReadStatus::ok && status != ReadStatus::ended) fail(status, "character value");
}

void ListRead::finish() {
  if (finished_) return;
  finished_ = true;
  repeat_left_ = 0;
  std::string_view skipped;
  // A statement that read nothing still takes its line, as a Fortran READ does.
  if (!have_line_) source_.next_line(skipped);
}

}  // namespace atomreel
