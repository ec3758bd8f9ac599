// The Encapsulated PostScript snapshot of the current picture (P key).
#pragma once

#include "core/session.h"

namespace atomreel {

void write_postscript(Session& session);

}  // namespace atomreel
