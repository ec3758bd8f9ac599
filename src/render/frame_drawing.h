// Drawing one frame on the active page by the painter's method.
#pragma once

#include "platform/framebuffer.h"
#include "render/atom_batch.h"
#include "render/bond_batch.h"
#include "render/scene.h"

namespace atomreel {

// The numbers of one block of atoms on their way to the page: made once
// (the Session holds one), filled anew for every block of every frame.
struct DrawingScratch {
  AtomBatch atoms;
  BondBatch bonds;
};

// The picture only: the pause of IWAIT that follows it is the caller's.
void draw_frame(const Scene& scene, DrawingScratch& w, Framebuffer& fb);

}  // namespace atomreel
