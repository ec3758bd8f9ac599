// Redraws of the current frame and the exit picture. Every picture is built
// on the page not on view and shown complete at once.
#include "driver/redraw.h"

#include "core/errors.h"
#include "driver/screen_info.h"
#include "platform/key_pause.h"
#include "render/display_setup.h"
#include "render/frame_drawing.h"
#include "render/screen_text.h"

namespace atomreel {

int32_t begin_redraw(Session& session) {
  session.run.page_counter += 1;
  const int32_t page = session.run.page_counter % 2;
  session.framebuffer.set_active_page(page);
  draw_frame(scene_of(session), session.drawing, session.framebuffer);
  // The pause at the end of every drawing, before the page is shown.
  pause_unless_key(session.settings.IWAIT, session.keys);
  return page;
}

void show_page(Session& session, int32_t page) { session.framebuffer.set_visual_page(page); }

void redraw(Session& session) { show_page(session, begin_redraw(session)); }

void draw_help_overlay(Session& session, int32_t current_frame) {
  for (const ScreenTextItem& item : help_overlay_items(session.settings, current_frame)) {
    draw_screen_text(session.framebuffer, session.screen, item.text, item.x, item.y, item.size,
                     item.colour);
  }
}

void show_exit_screen(Session& session) {
  const int32_t page = begin_redraw(session);
  draw_screen_text(session.framebuffer, session.screen, TextLine("Exiting ..."), 0.1f, 0.9f, 12, 0);
  show_page(session, page);
  session.run.exit_picture_shown = true;
  close_graphics(session.framebuffer, session.display);
}

void exit_program(Session& session) {
  show_exit_screen(session);
  throw ProgramEnd{0};
}

}  // namespace atomreel
