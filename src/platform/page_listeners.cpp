// Fan-out of shown pages to the display and the PNG outputs.
#include "platform/page_listeners.h"

namespace atomreel {

bool PageListeners::add(PageListener* listener) {
  if (listener == nullptr || count_ == listeners_.size()) return false;
  listeners_[count_++] = listener;
  return true;
}

void PageListeners::page_shown(const Framebuffer& fb) {
  for (std::size_t i = 0; i < count_; ++i) listeners_[i]->page_shown(fb);
}

}  // namespace atomreel
