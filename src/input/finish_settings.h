#pragma once

#include "core/session.h"

namespace atomreel {

// Checks and derived values once after the last control file: messages on
// the console, the scratch file opened, widths, axis colours, colour names,
// and the starting rotation composed into entry 1 of the history.
void finish_settings(Session& session);

}  // namespace atomreel
