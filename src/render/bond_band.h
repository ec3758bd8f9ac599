// The band of one bond-list entry in screen units (pixels across, square units
// down): shared by the screen polygons and the PostScript scene, so both draw
// the same band.
#pragma once

#include "core/session.h"

namespace atomreel {

struct BondBand {
  float qx[4];  // Q0 .. Q3
  float qy[4];
};

// Corners of the band of entry j of atom i. False when the band has no
// direction (its start falls on the partner's centre): nothing is drawn then.
bool build_bond_band(const Session& session, int i, int j, BondBand& band);

}  // namespace atomreel
