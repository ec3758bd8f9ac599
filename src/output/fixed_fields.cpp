// Fw.d and Iw fields. The digits come from printf on the exact double value
// of the float, which rounds exactly with ties to even, as gfortran does; the
// sign, the optional leading zero and the overflow rule are applied here.
#include "output/fixed_fields.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace atomreel {
namespace {

void append_right_aligned(std::string& out, std::string_view text, int w) {
  out.append(static_cast<std::size_t>(w) - text.size(), ' ');
  out.append(text);
}

bool append_asterisks(std::string& out, int w) {
  out.append(static_cast<std::size_t>(w), '*');
  return false;
}

// gfortran's spelling: "Infinity" where it fits, else "Inf"; a minus sign
// for negative infinity; asterisks below that.
bool append_not_finite(std::string& out, float value, int w) {
  if (std::isnan(value)) {
    if (w >= 3)
      append_right_aligned(out, "NaN", w);
    else
      append_asterisks(out, w);
    return false;
  }
  const bool negative = value < 0;
  const int sign = negative ? 1 : 0;
  if (w >= 8 + sign) {
    append_right_aligned(out, negative ? "-Infinity" : "Infinity", w);
  } else if (w >= 3 + sign) {
    append_right_aligned(out, negative ? "-Inf" : "Inf", w);
  } else {
    append_asterisks(out, w);
  }
  return false;
}

bool only_zero_digits(std::string_view digits) {
  for (char c : digits) {
    if (c >= '1' && c <= '9') return false;
  }
  return true;
}

}  // namespace

bool append_f(std::string& out, float value, int w, int d) {
  assert(w >= 1 && w <= 60 && d >= 0 && d <= 20);
  if (!std::isfinite(value)) return append_not_finite(out, value, w);

  // The largest float has 39 digits before the point: 64 + 20 is ample.
  char digits[96];
  const double magnitude = std::fabs(static_cast<double>(value));
  int n = std::snprintf(digits, sizeof digits, "%.*f", d, magnitude);
  if (d == 0) digits[n++] = '.';  // F editing always writes the point
  std::string_view text(digits, static_cast<std::size_t>(n));

  const bool negative = std::signbit(value) && !only_zero_digits(text);
  // With d > 0 a zero integer part is optional; with d = 0 it is all there is.
  const bool optional_zero = d > 0 && text[0] == '0';
  const int length = n + (negative ? 1 : 0);
  if (length > w) {
    if (!optional_zero || length - 1 > w) return append_asterisks(out, w);
    text.remove_prefix(1);
  }
  const int used = static_cast<int>(text.size()) + (negative ? 1 : 0);
  out.append(static_cast<std::size_t>(w - used), ' ');
  if (negative) out.push_back('-');
  out.append(text);
  return true;
}

bool append_i(std::string& out, int32_t value, int w) {
  assert(w >= 1 && w <= 60);
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value));
  if (n > w) return append_asterisks(out, w);
  append_right_aligned(out, std::string_view(digits, static_cast<std::size_t>(n)), w);
  return true;
}

}  // namespace atomreel
