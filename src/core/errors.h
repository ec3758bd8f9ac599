// The one way out of the program. `main` catches these, leaves graphics,
// closes files and returns the exit status.
#pragma once

#include <stdexcept>
#include <string>

namespace atomreel {

// A fault in an input file or on the console: exit status 1.
// Printed as "atomreel: input error in FILE, line N: MESSAGE" (", line N"
// left out when line is 0).
struct InputError : std::runtime_error {
  std::string file;
  long line;
  std::string message;
  InputError(std::string file_, long line_, std::string message_)
      : std::runtime_error(format(file_, line_, message_)),
        file(std::move(file_)),
        line(line_),
        message(std::move(message_)) {}
  static std::string format(const std::string& f, long l, const std::string& m) {
    std::string s = "atomreel: input error in " + f;
    if (l > 0) s += ", line " + std::to_string(l);
    return s + ": " + m;
  }
};

// A file that could not be created or written: exit status 1.
struct OutputError : std::runtime_error {
  explicit OutputError(const std::string& what) : std::runtime_error(what) {}
};

// A normal end (after the exit picture where there is one), or an orderly stop
// after a reader's message: exit status as given (0 normally).
struct ProgramEnd {
  int status = 0;
};

// A mistake on the command line: exit status 2.
struct UsageError : std::runtime_error {
  explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace atomreel
