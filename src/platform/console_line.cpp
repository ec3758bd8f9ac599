// Console lines; see console_line.h.
#include "platform/console_line.h"

#include <iostream>
#include <ostream>

namespace atomreel {

void console_line(const Units& units, std::string_view line) {
  if (units.console_out == nullptr) return;
  *units.console_out << line << '\n';
  units.console_out->flush();
}

std::ostream& console_or_stdout(const Units& units) {
  return units.console_out != nullptr ? *units.console_out : std::cout;
}

}  // namespace atomreel
