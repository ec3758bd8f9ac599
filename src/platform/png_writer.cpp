// Writes PNG files through libpng. libpng reports errors by longjmp, so the
// encoding runs in one function holding only plain locals, and the C++ error
// (OutputError) is raised after it has returned. The picture goes to a
// temporary file beside its name and is renamed into place when whole; only a
// name the user gave that is a link or a special file (/dev/stdout) is
// written through directly, as a shell redirection would.
#include "platform/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "platform/framebuffer.h"
#include "platform/pending_file.h"

namespace atomreel {
namespace {

struct PngJob {
  std::FILE* file;
  const uint8_t* pixels;
  int32_t width, height, aspect;
  PngColour colour;
  uint8_t* rgb_row;  // 3 * width bytes
  char error[256];
};

[[noreturn]] void on_png_error(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  // A failing write leaves errno telling why (a full disk); prefer that.
  const char* reason = errno != 0 ? std::strerror(errno) : message;
  std::snprintf(job->error, sizeof job->error, "%s", reason);
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

void write_header(png_structp png, png_infop info, const PngJob& job) {
  const bool indexed = job.colour == PngColour::indexed;
  png_set_IHDR(png, info, static_cast<png_uint_32>(job.width), static_cast<png_uint_32>(job.height),
               indexed ? 4 : 8, indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (indexed) {
    std::array<png_color, 16> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
      palette[i] = {standard_palette[i].r, standard_palette[i].g, standard_palette[i].b};
    }
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  }
  // Pixels per unit across and down: a pixel 1.37 times as tall as wide has
  // 137 per unit across for every 100 down.
  const int32_t g = std::gcd(job.aspect, 100);
  png_set_pHYs(png, info, static_cast<png_uint_32>(job.aspect / g),
               static_cast<png_uint_32>(100 / g), PNG_RESOLUTION_UNKNOWN);
  png_write_info(png, info);
  if (indexed) png_set_packing(png);
}

void write_rows(png_structp png, const PngJob& job) {
  for (int32_t y = 0; y < job.height; ++y) {
    const uint8_t* row =
        job.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width);
    if (job.colour == PngColour::indexed) {
      // Only the low four bits reach the 4-bit file.
      std::memcpy(job.rgb_row, row, static_cast<std::size_t>(job.width));
      for (int32_t x = 0; x < job.width; ++x) job.rgb_row[x] &= 15;
    } else {
      for (int32_t x = 0; x < job.width; ++x) {
        const Rgb& c = standard_palette[row[x] & 15];
        job.rgb_row[3 * x] = c.r;
        job.rgb_row[3 * x + 1] = c.g;
        job.rgb_row[3 * x + 2] = c.b;
      }
    }
    png_write_row(png, job.rgb_row);
  }
}

// False with job.error filled in when libpng gives up.
bool encode(PngJob& job) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, on_png_error, on_png_warning);
  if (png == nullptr) {
    std::snprintf(job.error, sizeof job.error, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(job.error, sizeof job.error, "out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, job.file);
  write_header(png, info, job);
  write_rows(png, job);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The descriptor the picture is written to: the pending file's (started
// here), or the name itself opened for writing; -1 never.
int open_for_png(const char* path, ExistingLink links, PendingFile& pending, bool& direct) {
  struct stat st {};
  const bool there = ::lstat(path, &st) == 0;
  if (!there && errno != ENOENT) fail_to_write(path, std::strerror(errno));
  direct = there && !S_ISREG(st.st_mode);
  if (direct && links == ExistingLink::refuse) fail_to_write(path, what_is_there(st.st_mode));
  if (!direct) {
    begin_pending_file(pending, path, there ? (st.st_mode & 07777) : new_file_mode());
    return pending.fd;
  }
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) fail_to_write(path, std::strerror(errno));
  return fd;
}

// A stdio stream of its own over fd (closed with the stream).
std::FILE* stream_over(int fd) {
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  std::FILE* file = own >= 0 ? ::fdopen(own, "wb") : nullptr;
  if (file == nullptr && own >= 0) ::close(own);
  return file;
}

}  // namespace

void write_png(const char* path, const uint8_t* pixels, int32_t width, int32_t height,
               int32_t aspect, PngColour colour, ExistingLink links) {
  if (width <= 0 || height <= 0 || width > Framebuffer::max_width ||
      height > Framebuffer::max_height || aspect <= 0) {
    fail_to_write(path, "the picture has no valid size");
  }
  PendingFile pending;
  bool direct = false;
  const int fd = open_for_png(path, links, pending, direct);
  std::FILE* file = stream_over(fd);
  if (direct) ::close(fd);
  if (file == nullptr) {
    const int error = errno;
    discard_pending_file(pending);
    fail_to_write(path, std::strerror(error));
  }
  std::array<uint8_t, 3 * Framebuffer::max_width> row{};
  PngJob job{file, pixels, width, height, aspect, colour, row.data(), {}};
  errno = 0;
  const bool encoded = encode(job);
  const int write_errno = errno;
  const bool closed = std::fclose(file) == 0;
  const int close_errno = errno;
  if (!encoded || !closed) {
    discard_pending_file(pending);
    if (!encoded) fail_to_write(path, job.error);
    fail_to_write(path, std::strerror(close_errno != 0 ? close_errno : write_errno));
  }
  if (!direct) commit_pending_file(pending);
}

void write_page_png(const std::string& path, const Framebuffer& fb, int32_t page,
                    PngColour colour) {
  write_png(path.c_str(), fb.page_pixels(page), fb.width(), fb.height(), fb.mode().aspect, colour);
}

}  // namespace atomreel
