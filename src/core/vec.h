// Small 3-vectors and 3x3 matrices in single precision. M(i, j) takes
// coordinate j into coordinate i; products are plain sums over the inner index.
#pragma once

namespace atomreel {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

struct Mat3 {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // row i-1, column j-1
  float& operator()(int i, int j) { return m[i - 1][j - 1]; }
  float operator()(int i, int j) const { return m[i - 1][j - 1]; }
  static Mat3 identity() { return Mat3{}; }
};

inline Mat3 multiply(const Mat3& a, const Mat3& b) {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float s = 0;
      for (int k = 0; k < 3; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

inline Vec3 multiply(const Mat3& a, const Vec3& v) {
  return {a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z,
          a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
          a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z};
}

}  // namespace atomreel
