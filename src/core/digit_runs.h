// Plain reals read eight characters at a time: the runs of digits before and
// after the point are found and converted with a few word operations instead
// of a test and a branch per character, as the short numbers of MD dumps
// ("15.3818", "-0.0459609", "0.21951720") vary in length from one to the
// next. The value is the correctly rounded one, as read_plain_number and the
// general reading give it: from the same integer and power of ten, by one
// float division while the integer fits a float (both operands are then
// exact), else as read_plain_number divides. Whatever is not of the shape
// [sign] digits [. digits] ending the word (an exponent, more than eight
// digits in a run) is left to read_plain_number.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/plain_numbers.h"

namespace atomreel {

namespace digit_runs_detail {

inline constexpr uint64_t ones = 0x0101010101010101;

// Up to eight characters of text from pos, the first in the lowest byte;
// bytes beyond the text are 0 (no digit). Only bytes of the text are read.
inline uint64_t load_eight(std::string_view text, std::size_t pos) {
  const std::size_t left = text.size() - pos;
  uint64_t chunk = 0;
  if (left >= 8) {
    std::memcpy(&chunk, text.data() + pos, 8);
  } else if (text.size() >= 8) {
    // The last eight characters of the text, moved down to begin at pos.
    std::memcpy(&chunk, text.data() + text.size() - 8, 8);
    chunk >>= 8 * (8 - left);
  } else {
    std::memcpy(&chunk, text.data() + pos, left);
  }
  return chunk;
}

// How many of the chunk's bytes, from the lowest, are digits (0 to 8). A
// byte is a digit when its high nibble is 3 and stays 3 with 6 added; the
// carry of a byte of 0xFA or more can only spoil the bytes after it, and
// those follow a non-digit anyway.
inline int leading_digits(uint64_t chunk) {
  const uint64_t high = 0xF0 * ones;
  const uint64_t threes = 0x30 * ones;
  const uint64_t off = ((chunk & high) ^ threes) | (((chunk + 6 * ones) & high) ^ threes);
  return std::countr_zero(off) / 8;
}

// The value of the first n (1 to 8) digits of the chunk.
inline uint64_t value_of_digits(uint64_t chunk, int n) {
  const uint64_t keep = n == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1;
  // Digit values in the low n bytes, moved up so that the missing digits in
  // front are zeros: "15" is read as "00000015".
  uint64_t v = ((chunk & keep) - ((0x30 * ones) & keep)) << (8 * (8 - n));
  v = v * 10 + (v >> 8);  // pairs of digits
  constexpr uint64_t mask = 0x000000FF000000FF;
  constexpr uint64_t mul1 = 100 + (uint64_t{1000000} << 32);
  constexpr uint64_t mul2 = 1 + (uint64_t{10000} << 32);
  return (((v & mask) * mul1) + (((v >> 16) & mask) * mul2)) >> 32;
}

inline constexpr uint64_t float_exact_limit = uint64_t{1} << 24;  // integers a float holds
inline constexpr float float_powers_of_ten[9] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f,
                                                 1e5f, 1e6f, 1e7f, 1e8f};  // all exact
inline constexpr uint64_t powers_of_ten[9] = {1,      10,      100,      1000,     10000,
                                              100000, 1000000, 10000000, 100000000};

// One run of digits at pos (at most eight; a longer run leaves a digit
// after it, which ends no word): its value and length.
inline void take_run(std::string_view text, std::size_t& pos, uint64_t& value, int& length) {
  const uint64_t chunk = load_eight(text, pos);
  length = leading_digits(chunk);
  value = length == 0 ? 0 : value_of_digits(chunk, length);
  pos += static_cast<std::size_t>(length);
}

}  // namespace digit_runs_detail

// The real at pos when it is [sign] digits [. digits], with at most eight
// digits on each side, and its word ends there (at the end of the text or a
// blank, tab or comma): value and pos are then what read_plain_number gives
// for it. False: nothing changed, and the caller reads it the general way.
inline bool read_digit_runs(std::string_view text, std::size_t& pos, float& value) {
  using namespace digit_runs_detail;
  std::size_t p = pos;
  const bool negative = p < text.size() && text[p] == '-';
  if (p < text.size() && (text[p] == '-' || text[p] == '+')) ++p;
  if (p == text.size()) return false;
  uint64_t whole = 0, fraction = 0;
  int whole_digits = 0, fraction_digits = 0;
  take_run(text, p, whole, whole_digits);
  if (p < text.size() && text[p] == '.') {
    ++p;
    if (p < text.size()) take_run(text, p, fraction, fraction_digits);
  }
  if (whole_digits + fraction_digits == 0) return false;
  if (p < text.size() && text[p] != ' ' && text[p] != '\t' && text[p] != ',') return false;
  const uint64_t w = whole * powers_of_ten[fraction_digits] + fraction;
  float f = 0;
  if (w < float_exact_limit) {
    // Both operands are exact floats, so the one float division rounds the
    // decimal correctly: the value the double division and its narrowing
    // give, and no midpoint to fear (double has more than twice the bits).
    f = static_cast<float>(w) / float_powers_of_ten[fraction_digits];
  } else {
    if (w >= plain_detail::exact_integer_limit) return false;
    const double q = static_cast<double>(w) /
                     plain_detail::exact_powers_of_ten[static_cast<std::size_t>(fraction_digits)];
    if (!plain_detail::narrow_unless_midpoint(q, f)) return false;
  }
  value = negative ? -f : f;
  pos = p;
  return true;
}

// The integer at pos when it is [sign] one to eight digits and its word
// ends there; as above, what read_plain_number gives, or false.
inline bool read_digit_runs(std::string_view text, std::size_t& pos, int32_t& value) {
  using namespace digit_runs_detail;
  std::size_t p = pos;
  const bool negative = p < text.size() && text[p] == '-';
  if (p < text.size() && (text[p] == '-' || text[p] == '+')) ++p;
  if (p == text.size()) return false;
  uint64_t v = 0;
  int digits = 0;
  take_run(text, p, v, digits);
  if (digits == 0) return false;
  if (p < text.size() && text[p] != ' ' && text[p] != '\t' && text[p] != ',') return false;
  value = static_cast<int32_t>(negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v));
  pos = p;
  return true;
}

}  // namespace atomreel
