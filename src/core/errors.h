// The one way out of the program. `main` catches these, leaves graphics,
// closes files and returns the exit status.
#pragma once

#include <cstddef>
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
  // Control characters and bytes that are no UTF-8 text, in the file name
  // or in quoted input, are shown as \xNN: a message is always plain text
  // and never sends terminal controls.
  static std::string format(const std::string& f, long l, const std::string& m) {
    std::string s = "atomreel: input error in " + printable(f);
    if (l > 0) s += ", line " + std::to_string(l);
    return s + ": " + printable(m);
  }
  static std::string printable(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
      const auto c = static_cast<unsigned char>(text[i]);
      const std::size_t n = c < 0x80 ? (c >= 0x20 && c != 0x7F ? 1 : 0) : utf8_length(text, i);
      if (n > 0) {
        out.append(text, i, n);
        i += n;
        continue;
      }
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
      ++i;
    }
    return out;
  }
  // Length of the UTF-8 sequence of two to four bytes at i; 0 when none.
  static std::size_t utf8_length(const std::string& t, std::size_t i) {
    const auto c = static_cast<unsigned char>(t[i]);
    const std::size_t n = c < 0xC2 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 0;
    if (n == 0 || i + n > t.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) return 0;
    }
    return n;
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
