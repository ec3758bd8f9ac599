// Fw.d and Iw fields: the rules that matter for the files (leading zero,
// dropped zero, no minus on a zero, ties to even, asterisks) and a sweep of
// many values against gfortran, which differs only in writing -0.00.
#include "output/fixed_fields.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "support/gfortran.h"
#include "support/temp_dir.h"

namespace atomreel {
namespace {

std::string f_field(float v, int w, int d) {
  std::string s = "[";
  append_f(s, v, w, d);
  return s + "]";
}

std::string i_field(int32_t v, int w) {
  std::string s = "[";
  append_i(s, v, w);
  return s + "]";
}

TEST(FixedFields, RealFieldsFollowTheFortranRules) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float cos_90 = fcos(90.0f * pi_single / 180.0f);  // -4.4e-8 in single precision
  struct Case {
    float value;
    int w, d;
    const char* text;
    bool fits;
  };
  const Case cases[] = {
      {0.66f, 5, 2, "[ 0.66]", true},  // a 0 before the point
      {-0.66f, 4, 2, "[-.66]", true},  // one too narrow: the 0 goes
      {0.66f, 3, 2, "[.66]", true},
      {-0.66f, 3, 2, "[***]", false},   // two too narrow
      {0.125f, 5, 2, "[ 0.12]", true},  // exact tie to even
      {0.375f, 5, 2, "[ 0.38]", true},
      {0.25f, 5, 1, "[  0.2]", true},
      {2.5f, 5, 0, "[   2.]", true},
      {-0.001f, 5, 2, "[ 0.00]", true},  // rounds to zero: no minus
      {cos_90, 9, 6, "[ 0.000000]", true},
      {-0.0f, 5, 2, "[ 0.00]", true},
      {0.0f, 3, 2, "[.00]", true},
      {-0.3f, 2, 0, "[0.]", true},
      {0.3f, 1, 0, "[*]", false},  // with no decimals the 0 is required
      {999.94f, 5, 1, "[999.9]", true},
      {999.95f, 5, 1, "[*****]", false},  // rounds up to 1000.0
      {-99.94f, 5, 1, "[-99.9]", true},
      {-99.96f, 5, 1, "[*****]", false},
      {99.995f, 5, 2, "[*****]", false},  // the float lies just above the tie
      {16.0f, 5, 1, "[ 16.0]", true},
      {1.0f, 9, 6, "[ 1.000000]", true},
      {1e30f, 9, 2, "[*********]", false},
      {nan, 5, 2, "[  NaN]", false},
      {nan, 2, 2, "[**]", false},
      {inf, 5, 2, "[  Inf]", false},
      {inf, 9, 2, "[ Infinity]", false},
      {-inf, 9, 2, "[-Infinity]", false},
      {-inf, 4, 2, "[-Inf]", false},
      {-inf, 3, 2, "[***]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " F" << c.w << "." << c.d);
    std::string s = "[";
    EXPECT_EQ(append_f(s, c.value, c.w, c.d), c.fits);
    EXPECT_EQ(s + "]", c.text);
  }
}

TEST(FixedFields, IntegerFieldsAreRightAlignedOrAsterisks) {
  struct Case {
    int32_t value;
    int w;
    const char* text;
  };
  const Case cases[] = {
      {8, 3, "[  8]"},
      {-5, 2, "[-5]"},
      {-10, 2, "[**]"},
      {100, 2, "[**]"},
      {0, 1, "[0]"},
      {90, 4, "[  90]"},
      {INT32_MIN, 11, "[-2147483648]"},
      {INT32_MIN, 10, "[**********]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(i_field(c.value, c.w), c.text);
  }
}

TEST(FixedFields, FieldsAppendToWhatIsThere) {
  std::string s = "rotate =";
  append_f(s, 1.0f, 9, 6);
  s += ",";
  append_i(s, 7, 3);
  EXPECT_EQ(s, "rotate = 1.000000,  7");
}

// ---- the sweep against gfortran ----

struct RealCase {
  float value;
  int w, d;
};

// Ordinary values in several magnitudes, exact binary ties, values on both
// sides of the widest value each field holds, and the special values.
std::vector<RealCase> sweep_cases() {
  std::vector<RealCase> cases;
  const int widths[][2] = {{4, 2}, {5, 1}, {5, 2}, {6, 1}, {6, 3}, {7, 1}, {7, 2}, {9, 6}, {3, 0}};
  std::mt19937 random(20240611);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  const float scales[] = {1e-7f, 1e-3f, 0.01f, 0.1f, 1.0f, 10.0f, 100.0f, 1000.0f, 1e5f};
  for (const auto& wd : widths) {
    const int w = wd[0], d = wd[1];
    for (float scale : scales)
      for (int n = 0; n < 25; ++n) cases.push_back({unit(random) * scale, w, d});
    // k/8 and k/16 are exact in binary: ties for two to four decimals.
    for (int k = -40; k <= 40; ++k) {
      cases.push_back({static_cast<float>(k) / 8.0f, w, d});
      cases.push_back({static_cast<float>(k) / 16.0f, w, d});
      cases.push_back({static_cast<float>(k) / 2.0f, w, d});
    }
    // The widest positive and negative values: 10^(w-d-1) and 10^(w-d-2)
    // less half a unit of the last place, and their float neighbours.
    const double half = 0.5 * std::pow(10.0, -d);
    for (double edge : {std::pow(10.0, w - d - 1) - half, -(std::pow(10.0, w - d - 2) - half),
                        std::pow(10.0, w - d - 2) - half}) {
      float v = static_cast<float>(edge);
      for (int step = 0; step < 3; ++step) v = std::nextafter(v, -2e9f);
      for (int step = 0; step < 7; ++step, v = std::nextafter(v, 2e9f)) cases.push_back({v, w, d});
    }
    for (float special : {0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(), 3.4e38f, 1e-40f})
      cases.push_back({special, w, d});
  }
  return cases;
}

constexpr const char* sweep_program = R"(program fields
  implicit none
  integer :: bits, w, d, ios
  real :: v
  character(len=40) :: fmt
  open(10, file='reals.txt', status='old')
  do
    read(10, *, iostat=ios) bits, w, d
    if (ios /= 0) exit
    v = transfer(bits, v)
    write(fmt, '(A,I0,A,I0,A)') '(A,F', w, '.', d, ',A)'
    write(*, fmt) '[', v, ']'
    write(*, fmt) '[', abs(v), ']'
  end do
  close(10)
  open(11, file='integers.txt', status='old')
  do
    read(11, *, iostat=ios) bits, w
    if (ios /= 0) exit
    write(fmt, '(A,I0,A)') '(A,I', w, ',A)'
    write(*, fmt) '[', bits, ']'
  end do
end program
)";

bool zero_digits_only(const std::string& field) {
  bool any = false;
  for (char c : field) {
    if (c >= '1' && c <= '9') return false;
    if (c == '0') any = true;
  }
  return any;
}

TEST(FixedFields, AgreeWithGfortranApartFromNegativeZero) {
  if (!testing::have_gfortran()) GTEST_SKIP() << "gfortran is not installed";
  testing::TempDir dir;
  const std::vector<RealCase> reals = sweep_cases();
  {
    std::ofstream out(dir.file("reals.txt"));
    for (const RealCase& c : reals)
      out << std::bit_cast<int32_t>(c.value) << ' ' << c.w << ' ' << c.d << '\n';
  }
  const int32_t integers[] = {0,   1,   -1,  9,    -9,    10,        -10,      99,
                              -99, 100, 999, -999, 12345, INT32_MAX, INT32_MIN};
  {
    std::ofstream out(dir.file("integers.txt"));
    for (int32_t v : integers)
      for (int w = 1; w <= 11; ++w) out << v << ' ' << w << '\n';
  }
  bool ok = false;
  const std::string output = testing::run_fortran(dir, sweep_program, ok);
  ASSERT_TRUE(ok) << output;
  std::istringstream lines(output);
  std::string given, given_abs;
  int differences = 0;
  for (const RealCase& c : reals) {
    ASSERT_TRUE(std::getline(lines, given) && std::getline(lines, given_abs));
    // gfortran writes a negative value that rounds to zero as -0.00 (or as
    // asterisks when the minus does not fit); the unsigned zero is meant.
    const std::string& expected = zero_digits_only(given_abs) ? given_abs : given;
    if (f_field(c.value, c.w, c.d) != expected && ++differences <= 20) {
      ADD_FAILURE() << std::bit_cast<int32_t>(c.value) << " (" << c.value << ") F" << c.w << "."
                    << c.d << ": " << f_field(c.value, c.w, c.d) << " vs gfortran " << expected;
    }
  }
  for (int32_t v : integers)
    for (int w = 1; w <= 11; ++w) {
      ASSERT_TRUE(std::getline(lines, given));
      EXPECT_EQ(i_field(v, w), given) << v << " I" << w;
    }
  EXPECT_EQ(differences, 0);
  EXPECT_GT(reals.size(), 2000u);
}

}  // namespace
}  // namespace atomreel
