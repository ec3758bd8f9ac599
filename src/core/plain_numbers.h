// The one-pass reading of plain numbers, the way coordinate files write them
// ("12.298006", "-0.5", "1.5E-3", "8"): the value is scanned, checked and
// converted in a single pass over the line, exactly as the general
// list-directed path would convert it. Anything else (repeat counts, long
// mantissas, large exponents, a value not followed by a separator) is declined
// and left to that general path. Inline, as it runs for every coordinate.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace atomreel {

// The character classes of list-directed input.
namespace list_chars {
inline bool is_blank(char c) { return c == ' ' || c == '\t'; }
inline bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '/'; }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_exponent_letter(char c) {
  return c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q';
}
}  // namespace list_chars

namespace plain_detail {

inline constexpr std::array<double, 23> exact_powers_of_ten = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
static_assert(exact_powers_of_ten.size() == 23);  // 10^22 is the last power a double holds

inline constexpr uint64_t exact_integer_limit = uint64_t{1} << 53;
inline constexpr int max_digits = 19;  // the mantissa still fits in uint64_t

// A value ends at a separator or at the end of its line.
inline bool ends_value(const char* p, const char* end) {
  return p == end || list_chars::is_separator(*p);
}

// Digits from p on, added to w (wrapping past 19 digits, which the caller
// refuses by their count).
inline const char* take_digits(const char* p, const char* end, uint64_t& w) {
  for (; p < end; ++p) {
    const auto d = static_cast<unsigned>(static_cast<unsigned char>(*p)) - unsigned{'0'};
    if (d > 9) break;
    w = w * 10 + d;
  }
  return p;
}

// What follows the mantissa at p: the end of the value, or an exponent (a
// letter, a sign or both, then one to four digits) and then the end. Null when
// it is neither.
inline const char* take_exponent(const char* p, const char* end, int& exponent) {
  if (ends_value(p, end)) return p;
  if (list_chars::is_exponent_letter(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  const char* first = p;
  int e = 0;
  while (p < end && list_chars::is_digit(*p) && p - first < 4) e = e * 10 + (*p++ - '0');
  if (p == first || !ends_value(p, end)) return nullptr;
  exponent = negative ? -e : e;
  return p;
}

// The float of the correctly rounded double q, unless q lies exactly halfway
// between two floats (the decimal may lie just beside the midpoint): false
// then. The 29 low bits a float drops: a one and 28 zeros is a midpoint.
inline bool narrow_unless_midpoint(double q, float& f) {
  constexpr uint64_t dropped = (uint64_t{1} << 29) - 1;
  if ((std::bit_cast<uint64_t>(q) & dropped) == uint64_t{1} << 28) return false;
  f = static_cast<float>(q);
  return true;
}

}  // namespace plain_detail

// The real starting at pos, when it is [sign] digits [. digits] [exponent]
// ending at a separator or the end of the line, with at most 19 digits and a
// value w * 10^p where the integer w < 2^53 and |p| <= 22. Both factors are
// then exact doubles, so one division or multiplication gives the correctly
// rounded double of the decimal. Narrowing that to float is correct too unless
// the double lies exactly halfway between two floats (the decimal may lie just
// beside the midpoint): that case is declined. True: value set and pos at the
// end of the value. False: nothing changed.
inline bool read_plain_number(std::string_view line, std::size_t& pos, float& value) {
  using namespace plain_detail;
  const char* p = line.data() + pos;
  const char* const end = line.data() + line.size();
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  uint64_t w = 0;
  const char* const first = p;
  p = take_digits(p, end, w);
  long digits = p - first;
  long fraction_digits = 0;
  if (p < end && *p == '.') {
    const char* const point = p;
    p = take_digits(p + 1, end, w);
    fraction_digits = p - point - 1;
    digits += fraction_digits;
  }
  int exponent = 0;
  if (digits == 0 || digits > max_digits) return false;
  p = take_exponent(p, end, exponent);
  if (p == nullptr) return false;
  const long power = exponent - fraction_digits;
  if (w >= exact_integer_limit || power < -22 || power > 22) return false;
  const auto magnitude = static_cast<double>(w);
  const double q = power < 0 ? magnitude / exact_powers_of_ten[static_cast<std::size_t>(-power)]
                             : magnitude * exact_powers_of_ten[static_cast<std::size_t>(power)];
  float f = 0;
  if (!narrow_unless_midpoint(q, f)) return false;
  value = negative ? -f : f;
  pos = static_cast<std::size_t>(p - line.data());
  return true;
}

// The integer starting at pos, when it is [sign] one to ten digits ending at a
// separator or the end of the line and it fits in 32 bits; as above.
inline bool read_plain_number(std::string_view line, std::size_t& pos, int32_t& value) {
  const char* p = line.data() + pos;
  const char* const end = line.data() + line.size();
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  uint64_t v = 0;
  const char* const first = p;
  p = plain_detail::take_digits(p, end, v);
  if (p == first || p - first > 10 || !plain_detail::ends_value(p, end)) return false;
  const int64_t limit = negative ? -int64_t{INT32_MIN} : int64_t{INT32_MAX};
  if (v > static_cast<uint64_t>(limit)) return false;
  value = static_cast<int32_t>(negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v));
  pos = static_cast<std::size_t>(p - line.data());
  return true;
}

// A whole record of plain numbers at the start of line, in order, separated
// by blanks (blanks before the first too); what follows the last value is not
// looked at, as a read statement skips it. True: every value set. False (a
// comma, a slash, a value of another shape, or too few values on the line):
// the values may be partly set and the caller reads the line the general way.
template <class... T>
bool read_plain_values(std::string_view line, T&... values) {
  std::size_t pos = 0;
  const auto next = [&](auto& value) {
    while (pos < line.size() && list_chars::is_blank(line[pos])) ++pos;
    return read_plain_number(line, pos, value);
  };
  return (next(values) && ...);
}

}  // namespace atomreel
