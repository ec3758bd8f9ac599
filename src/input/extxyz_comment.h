// The comment line of an extended XYZ frame: key=value pairs separated by
// blanks, a value quoted with " (or ', {...}, [...]) when it holds blanks, a
// backslash taking the next character as it is (\" inside quotes), blanks
// allowed around the =, a key alone meaning true. Keys are matched in any
// case, as files from different codes spell them differently (Lattice,
// lattice). Properties= says in which columns of the atom lines the symbol
// (or the atomic number) and the three coordinates stand.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace atomreel {

struct CommentPair {
  std::string_view key;    // as written: quotes and backslashes still in place
  std::string_view value;  // as written; empty for a key alone
  std::string_view text;   // the whole pair as written
  bool has_value = false;
};

// The next pair of line from pos on; false when only blanks are left.
bool next_comment_pair(std::string_view line, std::size_t& pos, CommentPair& pair);

// True when the key of pair is name, in any case.
bool pair_is(const CommentPair& pair, std::string_view name);

// text without its quotes and with its backslashes resolved, written into out
// (cut at its size); the view is of out.
std::string_view unquoted_text(std::string_view text, std::span<char> out);

// Columns of an atom line, counted from 0.
struct ExtxyzColumns {
  int32_t symbol = 0;             // species (or Z)
  bool symbol_is_number = false;  // the column holds the atomic number Z
  int32_t position = 1;           // the first of the three coordinates
  int32_t total = 4;              // columns of a whole atom line
};

enum class ColumnsFound { read, malformed, no_position, no_symbol };

// The columns the comment line gives: those of its Properties pair (names
// and types in any case; species:S:1 or symbols is preferred to Z:I:1 or
// numbers, pos:R:3 or positions holds the coordinates), or the default
// species:S:1:pos:R:3 without one. properties is that pair's value as written
// (empty without one), for messages.
ColumnsFound columns_of_comment(std::string_view line, ExtxyzColumns& columns,
                                std::string_view& properties);

// True when the line holds a Lattice= or a Properties= pair: what tells an
// extended XYZ comment from the free text of a standard one.
bool has_extended_keys(std::string_view line);

}  // namespace atomreel
