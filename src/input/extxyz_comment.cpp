// Reading the pairs of an extended XYZ comment line and the columns its
// Properties pair gives, without allocating: pairs are views of the line, and
// a quoted value is unquoted into a buffer of the caller's.
#include "input/extxyz_comment.h"

#include <array>

#include "core/ascii_case.h"
#include "core/fortran_numbers.h"

namespace atomreel {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The character that closes a quote opened by c; 0 when c opens none.
char closing_of(char c) {
  switch (c) {
    case '"':
      return '"';
    case '\'':
      return '\'';
    case '{':
      return '}';
    case '[':
      return ']';
    default:
      return 0;
  }
}

std::size_t skip_blanks(std::string_view line, std::size_t pos) {
  while (pos < line.size() && is_blank(line[pos])) ++pos;
  return pos;
}

// One to the end of a key (at a blank or an = outside quotes) or of a value
// (at a blank outside quotes). A quote left open runs to the end of the line.
std::size_t token_end(std::string_view line, std::size_t pos, bool key) {
  char closing = 0;
  while (pos < line.size()) {
    const char c = line[pos];
    if (c == '\\') {
      pos += 2;
      continue;
    }
    if (closing != 0) {
      if (c == closing) closing = 0;
      ++pos;
      continue;
    }
    if (is_blank(c) || (key && c == '=')) break;
    closing = closing_of(c);
    ++pos;
  }
  return pos < line.size() ? pos : line.size();
}

// The next field of a name:type:count list; pos goes past its colon.
std::string_view next_field(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && text[pos] != ':') ++pos;
  const std::string_view field = text.substr(start, pos - start);
  if (pos < text.size()) ++pos;
  return field;
}

bool is_type(std::string_view type) {
  return type.size() == 1 && (ascii_upper(type[0]) == 'S' || ascii_upper(type[0]) == 'R' ||
                              ascii_upper(type[0]) == 'I' || ascii_upper(type[0]) == 'L');
}

// A property of the name (or its other name), the type and the count asked for.
bool is_property(std::string_view name, std::string_view type, int32_t count,
                 std::string_view wanted, std::string_view other, char wanted_type,
                 int32_t wanted_count) {
  return (same_ignoring_case(name, wanted) || same_ignoring_case(name, other)) &&
         ascii_upper(type[0]) == wanted_type && count == wanted_count;
}

// More columns than any line holds: a count beyond it is a broken list.
constexpr int32_t most_columns = 1 << 20;

}  // namespace

bool next_comment_pair(std::string_view line, std::size_t& pos, CommentPair& pair) {
  const std::size_t start = skip_blanks(line, pos);
  if (start >= line.size()) {
    pos = line.size();
    return false;
  }
  const std::size_t key_end = token_end(line, start, true);
  pair.key = line.substr(start, key_end - start);
  std::size_t p = skip_blanks(line, key_end);
  pair.has_value = p < line.size() && line[p] == '=';
  if (pair.has_value) {
    p = skip_blanks(line, p + 1);
    const std::size_t value_end = token_end(line, p, false);
    pair.value = line.substr(p, value_end - p);
    pos = value_end;
  } else {
    pair.value = {};
    pos = key_end;
  }
  pair.text = line.substr(start, pos - start);
  return true;
}

bool pair_is(const CommentPair& pair, std::string_view name) {
  return same_ignoring_case(pair.key, name);
}

std::string_view unquoted_text(std::string_view text, std::span<char> out) {
  std::size_t n = 0;
  char closing = 0;
  for (std::size_t i = 0; i < text.size() && n < out.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      out[n++] = text[++i];
    } else if (closing != 0 && c == closing) {
      closing = 0;
    } else if (closing == 0 && closing_of(c) != 0) {
      closing = closing_of(c);
    } else {
      out[n++] = c;
    }
  }
  return {out.data(), n};
}

namespace {

// The columns a Properties value (name:type:count ..., unquoted) gives.
// species:S:1 (or symbols) is preferred to Z:I:1 (or numbers); pos:R:3 (or
// positions) holds the coordinates; names and types in any case.
ColumnsFound columns_of_properties(std::string_view properties, ExtxyzColumns& columns) {
  int32_t column = 0, species = -1, number = -1, position = -1;
  std::size_t pos = 0;
  while (pos < properties.size()) {
    const std::string_view name = next_field(properties, pos);
    const std::string_view type = next_field(properties, pos);
    int32_t count = 0;
    if (name.empty() || !is_type(type) || !parse_fortran_int(next_field(properties, pos), count) ||
        count < 1 || count > most_columns - column) {
      return ColumnsFound::malformed;
    }
    if (is_property(name, type, count, "species", "symbols", 'S', 1)) species = column;
    if (is_property(name, type, count, "Z", "numbers", 'I', 1)) number = column;
    if (is_property(name, type, count, "pos", "positions", 'R', 3)) position = column;
    column += count;
  }
  if (position < 0) return ColumnsFound::no_position;
  if (species < 0 && number < 0) return ColumnsFound::no_symbol;
  columns.symbol = species >= 0 ? species : number;
  columns.symbol_is_number = species < 0;
  columns.position = position;
  columns.total = column;
  return ColumnsFound::read;
}

}  // namespace

ColumnsFound columns_of_comment(std::string_view line, ExtxyzColumns& columns,
                                std::string_view& properties) {
  columns = ExtxyzColumns{};
  properties = {};
  CommentPair pair;
  std::size_t pos = 0;
  bool given = false;
  while (next_comment_pair(line, pos, pair)) {
    if (pair.has_value && pair_is(pair, "Properties")) {
      properties = pair.value;
      given = true;
    }
  }
  if (!given) return ColumnsFound::read;
  if (properties.empty()) return ColumnsFound::malformed;
  std::array<char, 4096> buffer;
  return columns_of_properties(unquoted_text(properties, buffer), columns);
}

bool has_extended_keys(std::string_view line) {
  CommentPair pair;
  std::size_t pos = 0;
  while (next_comment_pair(line, pos, pair)) {
    if (pair.has_value && (pair_is(pair, "Lattice") || pair_is(pair, "Properties"))) return true;
  }
  return false;
}

}  // namespace atomreel
