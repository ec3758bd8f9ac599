// One run from start to exit status: main_sequence inside the one path out,
// then graphics left, files flushed and closed and the screenshot written,
// whatever way the run ended. Also the two small adapters main wires the
// devices with.
#pragma once

#include <iosfwd>

#include "core/errors.h"
#include "core/session.h"
#include "platform/framebuffer.h"
#include "platform/headless/headless_devices.h"
#include "platform/picture_recorder.h"

namespace atomreel {

// Exit status: ProgramEnd's (0 normally), 1 for an input or output error, 2 for
// a usage error; messages go to err.
int run_session(Session& session, ScreenshotKeeper* screenshot, std::ostream& err);

// "atomreel: MESSAGE" and the hint to --help.
void report_usage_error(const UsageError& e, std::ostream& err);

// Shows every page on the session's display while there is one (a display
// that could not open is dropped by open_graphics).
class SessionDisplayListener : public PageListener {
 public:
  explicit SessionDisplayListener(Session& session) : session_(session) {}
  void page_shown(const Framebuffer& fb) override;

 private:
  Session& session_;
};

// The window's keyboard while the window is there; once the run has gone
// headless (no display could open) nobody can press a key: every poll finds
// none and every wait gets Esc.
class WindowKeysOrNone : public KeySource {
 public:
  WindowKeysOrNone(Session& session, KeySource& window_keys)
      : session_(session), window_keys_(window_keys) {}
  int32_t poll_key() override;
  int32_t wait_key() override;

 private:
  Session& session_;
  KeySource& window_keys_;
  HeadlessKeys none_;
};

}  // namespace atomreel
