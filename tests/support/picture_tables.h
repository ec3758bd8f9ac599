// The tables a picture is drawn from and into, without the rest of a run: the
// drawing and snapshot tests place atoms and bonds in them directly. Member
// names are those of the run's Session, so a test reads the same either way.
#pragma once

#include "input/frame.h"
#include "model/bond_list.h"
#include "output/settings_dump.h"
#include "platform/devices.h"
#include "platform/framebuffer.h"
#include "platform/units.h"
#include "render/frame_drawing.h"
#include "render/scene.h"
#include "settings/settings.h"
#include "view/screen_geometry.h"
#include "view/view_state.h"

namespace atomreel {

struct PictureTables {
  Settings settings;
  Frame frame;
  ViewValues view;
  Projected projected;
  ViewHistory history;
  BondList bonds;
  ScreenGeometry screen;
  DrawingScratch drawing;
  Framebuffer framebuffer;
  Units units;
  DumpState dump;
  Display* display = nullptr;

  Scene scene() const { return {settings, frame, view, projected, bonds, screen}; }
};

}  // namespace atomreel
