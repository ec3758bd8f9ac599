// Joins the listeners of shown pages: the display and the PNG outputs all
// hear every set_visual_page, in the order they were added.
#pragma once

#include <array>
#include <cstddef>

#include "platform/devices.h"
#include "platform/framebuffer.h"

namespace atomreel {

// Fan-out to at most four listeners (display, recorder, screenshot, and one
// spare); a fifth add() is refused with false.
class PageListeners : public PageListener {
 public:
  bool add(PageListener* listener);
  void page_shown(const Framebuffer& fb) override;

 private:
  std::array<PageListener*, 4> listeners_{};
  std::size_t count_ = 0;
};

// Hands every shown page to a Display.
class PresentOnDisplay : public PageListener {
 public:
  explicit PresentOnDisplay(Display& display) : display_(display) {}
  void page_shown(const Framebuffer& fb) override { display_.present(fb); }

 private:
  Display& display_;
};

}  // namespace atomreel
