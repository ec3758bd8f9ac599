// The settings dump (W key).
#pragma once

#include "core/session.h"

namespace atomreel {

void write_settings_dump(Session& session, int frame_number);

}  // namespace atomreel
