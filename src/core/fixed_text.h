// Blank-padded text of fixed length. Comparisons ignore trailing blanks and
// respect case, as every text setting and label of the program does.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace atomreel {

template <int N>
struct FixedText {
  std::array<char, N> chars;

  constexpr FixedText() { chars.fill(' '); }
  constexpr FixedText(std::string_view s) { assign(s); }  // NOLINT: implicit on purpose

  // Copies s, cut to N characters or padded with blanks.
  constexpr void assign(std::string_view s) {
    for (int i = 0; i < N; ++i) {
      chars[static_cast<std::size_t>(i)] =
          i < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(i)] : ' ';
    }
  }
  // All N characters, trailing blanks included.
  constexpr std::string_view view() const { return {chars.data(), static_cast<std::size_t>(N)}; }
  // Without trailing blanks.
  constexpr std::string_view trimmed() const {
    std::size_t n = N;
    while (n > 0 && chars[n - 1] == ' ') --n;
    return {chars.data(), n};
  }
  constexpr bool blank() const { return trimmed().empty(); }
  // 1-based character access, as the rules count columns.
  constexpr char& operator()(int i) { return chars[static_cast<std::size_t>(i - 1)]; }
  constexpr char operator()(int i) const { return chars[static_cast<std::size_t>(i - 1)]; }
  std::string str() const { return std::string(view()); }

  friend constexpr bool operator==(const FixedText& a, const FixedText& b) {
    return a.trimmed() == b.trimmed();
  }
  static constexpr int length() { return N; }
};

template <int N>
constexpr bool same_text(const FixedText<N>& a, std::string_view b) {
  std::size_t n = b.size();
  while (n > 0 && b[n - 1] == ' ') --n;
  return a.trimmed() == b.substr(0, n);
}

using Label = FixedText<4>;
using Symbol = FixedText<2>;
using ColourName = FixedText<11>;
using TextLine = FixedText<50>;

}  // namespace atomreel
