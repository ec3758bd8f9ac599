// The SDL2 window: shows the visual page scaled to the window at the mode's
// pixel aspect (a mode-16 page appears 4:3, letterboxed when the window has
// another shape), resizable, presented with vertical sync like a page flip.
// It is also the keyboard: key presses and typed characters become PC key
// codes in a small ring of pending keys; closing the window acts as Esc.
// Mouse drags and the wheel become the keys that do the same
// (gesture_keys.h), handed out after the keys typed. F11 and Alt+Enter
// switch to and from full screen, as no key of the program. open() is false
// when no window can be opened (no display); last_error() then says why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices.h"
#include "platform/gesture_keys.h"
#include "platform/key_ring.h"
#include "platform/title_pacing.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace atomreel {

class SdlDisplay : public Display, public KeySource {
 public:
  // scale: the first window size in multiples of the mode's size at square
  // pixels; 0 chooses 2 when the screen is big enough, else 1.
  explicit SdlDisplay(int32_t scale = 0) : scale_(scale) {}
  ~SdlDisplay() override;
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  bool open(const std::string& title, const Framebuffer& fb) override;
  void present(const Framebuffer& fb) override;
  void close() override;
  // Shown at once, or within a tenth of a second when titles come faster.
  void set_title(std::string_view title) override;
  void set_gesture_steps(const GestureSteps& steps) override { steps_ = steps; }

  // Pumps the window's events; never waits.
  int32_t poll_key() override;
  // Waits for a key, keeping the window drawn (expose, resize) meanwhile.
  // Esc at once when no window is open.
  int32_t wait_key() override;
  bool key_waiting() override;

  bool is_open() const { return window_ != nullptr; }
  bool is_fullscreen() const;
  const std::string& last_error() const { return error_; }
  // Draws the picture as present() would and reads the window's pixels back
  // (red, green, blue per pixel, row by row), without showing anything new.
  bool read_back(std::vector<uint8_t>& rgb, int32_t& width, int32_t& height);

 private:
  bool make_texture(int32_t width, int32_t height);
  void upload(const Framebuffer& fb);
  void draw();
  void pump();
  void handle(const SDL_Event& event);
  void handle_pointer(const SDL_Event& event);
  void toggle_fullscreen();
  void show_waiting_title();

  int32_t scale_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int32_t texture_w_ = 0, texture_h_ = 0, aspect_ = 100;
  bool video_started_ = false;
  bool close_requested_ = false;
  bool swallow_text_ = false;
  std::string error_;
  KeyRing<64> pending_;
  GestureState gesture_;
  GestureSteps steps_;
  std::string title_;  // the last one asked for; storage kept between titles
  TitlePacing title_pacing_;
};

}  // namespace atomreel
