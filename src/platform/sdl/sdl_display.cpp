// The SDL2 window and keyboard. The page is converted through the standard
// palette into a streaming texture and drawn letterboxed at the mode's pixel
// aspect; presenting waits for the vertical retrace where the driver can.
// Keys are gathered from events whenever the window is pumped (on every poll
// and every present) into a fixed ring, so none is lost between frames; the
// mouse's travel is measured in pixels of the picture, so a gesture does the
// same in a small window, a large one or on the full screen.
#include "platform/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "core/key_codes.h"
#include "platform/framebuffer.h"
#include "platform/sdl/sdl_key_map.h"
#include "platform/window_layout.h"

namespace atomreel {
namespace {

// The standard palette as the texture's 0xAARRGGBB words.
const std::array<uint32_t, 16>& argb_palette() {
  static const std::array<uint32_t, 16> argb = [] {
    std::array<uint32_t, 16> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
      const Rgb& c = standard_palette[i];
      words[i] = 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
    return words;
  }();
  return argb;
}

PixelSize usable_screen_area() {
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(0, &r) != 0) return {0, 0};
  return {r.w, r.h};
}

// Which video driver to ask SDL for, or "" to let SDL choose; false when
// there is plainly no display. Without this SDL would try every driver in
// turn (with messages of their own on the terminal) and end with one that
// shows nothing at all.
bool choose_video_driver(std::string& error) {
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) return true;  // the user's own choice
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  if (wayland != nullptr && *wayland != '\0') return true;
  if (x11 != nullptr && *x11 != '\0') {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    return true;
  }
  error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  return false;
}

bool shows_nothing(const char* driver) {
  const std::string_view d = driver != nullptr ? driver : "";
  return d == "offscreen" || d == "dummy" || d == "evdev";
}

SDL_Renderer* make_renderer(SDL_Window* window) {
  // Vertical sync first; any renderer at all rather than no picture.
  constexpr std::array<Uint32, 3> tries = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
                                           SDL_RENDERER_PRESENTVSYNC, 0};
  for (Uint32 flags : tries) {
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags)) return r;
  }
  return nullptr;
}

}  // namespace

SdlDisplay::~SdlDisplay() { close(); }

bool SdlDisplay::open(const std::string& title, const Framebuffer& fb) {
  close();
  // Ctrl+C at the terminal must still end the program, even at a console prompt.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (!choose_video_driver(error_)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  video_started_ = true;
  if (shows_nothing(SDL_GetCurrentVideoDriver())) {
    error_ = std::string("no display (only SDL's ") + SDL_GetCurrentVideoDriver() + " driver)";
    close();
    return false;
  }
  const PixelSize picture = square_pixel_size(fb.width(), fb.height(), fb.mode().aspect);
  const PixelSize size = initial_window_size(picture, scale_, usable_screen_area());
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                             size.h, SDL_WINDOW_RESIZABLE);
  if (window_ != nullptr) renderer_ = make_renderer(window_);
  if (renderer_ == nullptr || !make_texture(fb.width(), fb.height())) {
    error_ = SDL_GetError();
    close();
    return false;
  }
  close_requested_ = swallow_text_ = false;
  pending_ = {};
  gesture_ = {};
  title_.reserve(256);
  title_ = title;
  title_pacing_ = {};
  ask_title(title_pacing_, SDL_GetTicks64());  // the window was made with it
  SDL_StartTextInput();
  upload(fb);
  draw();
  SDL_RenderPresent(renderer_);
  return true;
}

void SdlDisplay::close() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  texture_w_ = texture_h_ = 0;
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  video_started_ = false;
}

bool SdlDisplay::make_texture(int32_t width, int32_t height) {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  texture_w_ = texture_ != nullptr ? width : 0;
  texture_h_ = texture_ != nullptr ? height : 0;
  return texture_ != nullptr;
}

void SdlDisplay::upload(const Framebuffer& fb) {
  const std::array<uint32_t, 16>& argb = argb_palette();
  if (fb.width() != texture_w_ || fb.height() != texture_h_) {
    if (!make_texture(fb.width(), fb.height())) return;
  }
  aspect_ = fb.mode().aspect;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  const uint8_t* page = fb.visual_pixels();
  for (int32_t y = 0; y < texture_h_; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
    const uint8_t* src = page + static_cast<std::size_t>(y) * static_cast<std::size_t>(texture_w_);
    for (int32_t x = 0; x < texture_w_; ++x) row[x] = argb[src[x] & 15];
  }
  SDL_UnlockTexture(texture_);
}

void SdlDisplay::draw() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const PixelRect r = fit_picture({w, h}, square_pixel_size(texture_w_, texture_h_, aspect_));
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_ != nullptr) SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
}

void SdlDisplay::present(const Framebuffer& fb) {
  if (window_ == nullptr) return;
  upload(fb);
  draw();
  SDL_RenderPresent(renderer_);
  pump();
}

bool SdlDisplay::read_back(std::vector<uint8_t>& rgb, int32_t& width, int32_t& height) {
  if (window_ == nullptr) return false;
  pump();
  draw();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  rgb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3) != 0) {
    return false;
  }
  width = w;
  height = h;
  return true;
}

void SdlDisplay::set_title(std::string_view title) {
  if (window_ == nullptr) return;
  title_.assign(title);
  if (ask_title(title_pacing_, SDL_GetTicks64())) SDL_SetWindowTitle(window_, title_.c_str());
}

void SdlDisplay::show_waiting_title() {
  if (window_ != nullptr && title_due(title_pacing_, SDL_GetTicks64())) {
    SDL_SetWindowTitle(window_, title_.c_str());
  }
}

bool SdlDisplay::is_fullscreen() const {
  return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

// The desktop's own resolution, so no video mode changes; the picture keeps
// its shape in the bars draw() leaves.
void SdlDisplay::toggle_fullscreen() {
  SDL_SetWindowFullscreen(window_, is_fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  draw();
  SDL_RenderPresent(renderer_);
}

void SdlDisplay::handle_pointer(const SDL_Event& event) {
  PointerButton button = PointerButton::left;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (map_mouse_button(event.button.button, button)) {
        press_pointer(gesture_, button,
                      map_pointer_modifiers(static_cast<uint16_t>(SDL_GetModState())));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (map_mouse_button(event.button.button, button)) release_pointer(gesture_, button);
      break;
    case SDL_MOUSEMOTION: {
      // A release the window never saw (it lost the pointer meanwhile).
      if (gesture_.gesture != Gesture::none &&
          (event.motion.state & mouse_button_mask(gesture_.button)) == 0) {
        release_pointer(gesture_, gesture_.button);
      }
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      const PictureScale f = picture_pixels_per_window_pixel(
          {w, h}, square_pixel_size(texture_w_, texture_h_, aspect_));
      move_pointer(gesture_, static_cast<float>(event.motion.xrel) * f.x,
                   static_cast<float>(event.motion.yrel) * f.y, steps_);
      break;
    }
    case SDL_MOUSEWHEEL:
      turn_wheel(gesture_,
                 event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
      break;
    default:
      break;
  }
}

void SdlDisplay::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      close_requested_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        close_requested_ = true;
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        draw();
        SDL_RenderPresent(renderer_);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      handle_pointer(event);
      break;
    case SDL_KEYDOWN: {
      if (toggles_fullscreen(event.key.keysym.sym, event.key.keysym.mod)) {
        if (event.key.repeat == 0) toggle_fullscreen();
        swallow_text_ = false;
        break;
      }
      const KeyDownCode k = map_key_down(event.key.keysym.sym, event.key.keysym.mod);
      swallow_text_ = k.swallows_text;
      if (k.code != 0) push_key(pending_, k.code);
      break;
    }
    case SDL_TEXTINPUT: {
      if (swallow_text_) {
        swallow_text_ = false;
        break;
      }
      std::array<int32_t, 32> codes{};
      const std::size_t n = map_text_input(event.text.text, codes);
      for (std::size_t i = 0; i < n; ++i) push_key(pending_, codes[i]);
      break;
    }
    default:
      break;
  }
}

void SdlDisplay::pump() {
  SDL_Event event;
  while (window_ != nullptr && SDL_PollEvent(&event) != 0) handle(event);
  show_waiting_title();
}

int32_t SdlDisplay::poll_key() {
  pump();
  if (pending_.count > 0) return pop_key(pending_);
  // Once the window has been closed, every further question gets Esc.
  if (close_requested_) return key::esc;
  return take_gesture_key(gesture_);
}

bool SdlDisplay::key_waiting() {
  pump();
  return pending_.count > 0 || close_requested_;
}

int32_t SdlDisplay::wait_key() {
  for (;;) {
    if (const int32_t code = poll_key(); code != key::none) return code;
    if (window_ == nullptr) return key::esc;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 100) != 0) handle(event);
  }
}

}  // namespace atomreel
