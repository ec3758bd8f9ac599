// Runs a small Fortran program through gfortran, the reference for how
// list-directed and NAMELIST input behave. Tests skip when it is missing.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace atomreel::testing {

inline bool have_gfortran() { return std::system("command -v gfortran >/dev/null 2>&1") == 0; }

// Compiles `source` in `dir` and runs it there with its standard output
// captured; `ok` is false when compiling or running failed.
inline std::string run_fortran(const TempDir& dir, std::string_view source, bool& ok) {
  std::ofstream(dir.file("prog.f90")) << source;
  std::string quoted_dir = "'" + dir.path().string() + "'";
  std::string command = "cd " + quoted_dir +
                        " && gfortran -o prog prog.f90 >compile.log 2>&1 && ./prog >out.txt 2>&1";
  ok = std::system(command.c_str()) == 0;
  std::ifstream in(dir.file("out.txt"));
  std::stringstream text;
  text << in.rdbuf();
  if (!ok) {
    std::ifstream log(dir.file("compile.log"));
    text << log.rdbuf();
  }
  return text.str();
}

}  // namespace atomreel::testing
