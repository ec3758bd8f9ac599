// The headless display and speaker: drawing still happens in the framebuffer
// (and reaches any PNG recorder); nothing is shown and nothing sounds.
#include "platform/headless/headless_devices.h"

namespace atomreel {

bool HeadlessDisplay::open(const std::string&, const Framebuffer&) { return true; }
void HeadlessDisplay::present(const Framebuffer&) {}
void HeadlessDisplay::close() {}

void SilentSpeaker::tone(int32_t, int32_t) {}

}  // namespace atomreel
