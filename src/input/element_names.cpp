// Element guessing from names, the way MD and structure tools read them. The
// ion residues are those the common force fields name their ions with; a
// residue that is the atom's own name (NA in NA, CL in CL) is an ion too.
#include "input/element_names.h"

#include <array>
#include <string_view>

#include "core/ascii_case.h"
#include "input/coordinate_readers.h"

namespace atomreel {
namespace {

struct IonResidue {
  std::string_view residue;
  std::string_view symbol;
};

// Residue names of single-atom ions whose atom name is not its symbol.
constexpr std::array<IonResidue, 12> ion_residues = {{
    {"SOD", "Na"}, {"CLA", "Cl"}, {"POT", "K"}, {"CAL", "Ca"}, {"CES", "Cs"}, {"LIT", "Li"},
    {"RUB", "Rb"}, {"ZN2", "Zn"}, {"MG2", "Mg"}, {"NA+", "Na"}, {"CL-", "Cl"}, {"K+", "K"},
}};
static_assert(ion_residues.size() == 12);

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The leading letters of a word, at most two.
std::string_view leading_letters(std::string_view t) {
  std::size_t n = 0;
  while (n < t.size() && n < 2 && is_letter(t[n])) ++n;
  return t.substr(0, n);
}

// A real element only (1 to 100): names never mean the program's variants.
int32_t element_slot(const Settings& s, std::string_view symbol) {
  const int32_t slot = find_symbol_any_case(s, symbol);
  return slot >= 1 && slot <= 100 ? slot : 0;
}

std::string_view without_leading_digits(std::string_view t) {
  while (!t.empty() && is_digit(t.front())) t.remove_prefix(1);
  return t;
}

// The ion's element when the residue is an ion residue for this name.
int32_t ion_element(const Settings& s, std::string_view name, std::string_view residue) {
  residue = trimmed_blanks(residue);
  if (residue.empty()) return 0;
  for (const IonResidue& ion : ion_residues) {
    if (same_ignoring_case(residue, ion.residue)) return element_slot(s, ion.symbol);
  }
  const std::string_view letters = leading_letters(name);
  if (letters.size() == 2 && same_ignoring_case(leading_letters(residue), letters) &&
      leading_letters(residue).size() == residue.size()) {
    return element_slot(s, letters);
  }
  return 0;
}

// One letter as an element, when it is one (C, H, N, O, S, P, ...).
int32_t one_letter(const Settings& s, char c) {
  const char symbol[1] = {ascii_upper(c)};
  return element_slot(s, std::string_view(symbol, 1));
}

}  // namespace

int32_t element_from_symbol(const Settings& s, std::string_view field) {
  std::string_view t = trimmed_blanks(field);
  const std::size_t cut = t.find_first_of("_/");
  if (cut != std::string_view::npos) t = t.substr(0, cut);
  const std::string_view letters = leading_letters(t);
  if (letters.empty()) return 0;
  // What follows the letters may only be a charge or a count.
  for (char c : t.substr(letters.size())) {
    if (!is_digit(c) && c != '+' && c != '-') return 0;
  }
  return element_slot(s, letters);
}

int32_t element_from_atom_name(const Settings& s, std::string_view name,
                               std::string_view residue) {
  const std::string_view t = without_leading_digits(trimmed_blanks(name));
  if (t.empty() || !is_letter(t.front())) return 0;
  if (const int32_t ion = ion_element(s, t, residue)) return ion;
  // A small second letter is how files spell a two-letter element (Cl1, Fe,
  // cl); MD names in capitals start with their element's one letter.
  if (t.size() >= 2 && is_lower(t[1])) {
    if (const int32_t two = element_slot(s, t.substr(0, 2))) return two;
  }
  return one_letter(s, t.front());
}

int32_t element_from_pdb_name(const Settings& s, std::string_view columns_13_16,
                              std::string_view residue) {
  const std::string_view name = trimmed_blanks(columns_13_16);
  if (name.empty()) return 0;
  if (const int32_t ion = ion_element(s, without_leading_digits(name), residue)) return ion;
  const char c13 = columns_13_16.empty() ? ' ' : columns_13_16[0];
  const char c14 = columns_13_16.size() > 1 ? columns_13_16[1] : ' ';
  // A name that starts in column 14 is a one-letter element; a digit in
  // column 13 numbers a hydrogen (1HB).
  if (c13 == ' ' || is_digit(c13)) return is_letter(c14) ? one_letter(s, c14) : 0;
  // Four letters from column 13 starting with H are hydrogens (HD21, HG12).
  if (ascii_upper(c13) == 'H' && trimmed_blanks(columns_13_16).size() == 4) {
    return one_letter(s, 'H');
  }
  if (is_letter(c14)) {
    if (const int32_t two = element_slot(s, std::string_view(columns_13_16.data(), 2))) return two;
  }
  return is_letter(c13) ? one_letter(s, c13) : 0;
}

}  // namespace atomreel
