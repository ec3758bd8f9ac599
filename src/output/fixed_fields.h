// Fixed-width number fields of every output file: Fw.d for reals and Iw for
// integers, right-aligned, w asterisks when the value does not fit. Reals are
// rounded on their exact binary value, exact ties to even. A value that rounds
// to zero is written without a minus sign (" 0.000000", never "-0.000000").
#pragma once

#include <cstdint>
#include <string>

namespace atomreel {

// Appends value in Fw.d to out (1 <= w <= 60, 0 <= d <= 20). Below 1 in
// magnitude the value gets a 0 before the point unless the field is exactly
// one character too narrow for it. Not-a-number and infinities are written as
// "NaN", "Inf" or "Infinity" when they fit. Returns false when the field is
// not an ordinary number: asterisks, NaN or an infinity.
bool append_f(std::string& out, float value, int w, int d);

// Appends value in Iw to out (1 <= w <= 60); false when it holds asterisks.
bool append_i(std::string& out, int32_t value, int w);

}  // namespace atomreel
