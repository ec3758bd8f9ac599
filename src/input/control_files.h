// Control-file discovery and the start-up dialogue.
#pragma once

#include <iosfwd>
#include <string>

#include "core/session.h"

namespace atomreel {

// Fixed places, banner, dialogue (or the command-line answers), CNTRL groups,
// finish_settings. Afterwards units.coordinate is open (unless stream input)
// and units.control holds the dialogue control file when there was one.
void read_controls(Session& session);

void write_banner(std::ostream& out);
void show_help_text(std::ostream& out);

}  // namespace atomreel
