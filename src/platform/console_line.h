// The console of a run, for notices and warnings. A notice is one line,
// flushed at once because the run may go on for a long time before anything
// else is written, and left out when the run has no console.
#pragma once

#include <iosfwd>
#include <string_view>

#include "platform/units.h"

namespace atomreel {

// line and a line end on units.console_out, flushed; nothing without one.
void console_line(const Units& units, std::string_view line);

// units.console_out, or standard output for a run without one: for what must
// be seen even then.
std::ostream& console_or_stdout(const Units& units);

}  // namespace atomreel
