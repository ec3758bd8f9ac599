// The yardstick for the pre-read: the least a program can do with a layout-0
// trajectory and still produce the scratch file. It reads the file in large
// chunks, cuts out the values with std::from_chars (frame count; per frame
// the atom count, then x, y, z and slot per atom), negates y as the reader
// does, and writes each atom as one 16-byte little-endian record with fwrite.
// No free-format rules, no checks beyond what keeps it from going wrong.
//
// Usage: minimal_parse_loop FILE SCRATCH-FILE; prints the frames and atoms.
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t chunk_bytes = std::size_t{1} << 20;

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The file as a stream of blank-separated values, refilled by read(2); a
// value is never cut by the end of a chunk.
class Values {
 public:
  explicit Values(int fd) : fd_(fd), buffer_(2 * chunk_bytes) {}

  template <class T>
  bool next(T& value) {
    for (;;) {
      while (pos_ < end_ && is_space(buffer_[pos_])) ++pos_;
      std::size_t stop = pos_;
      while (stop < end_ && !is_space(buffer_[stop])) ++stop;
      if (stop < end_ || (at_eof_ && stop > pos_)) {
        const auto r = std::from_chars(buffer_.data() + pos_, buffer_.data() + stop, value);
        pos_ = stop;
        return r.ec == std::errc();
      }
      if (at_eof_ || !refill()) return false;
    }
  }

 private:
  bool refill() {
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    const ssize_t got = ::read(fd_, buffer_.data() + end_, chunk_bytes);
    if (got <= 0) {
      at_eof_ = true;
      return end_ > 0;
    }
    end_ += static_cast<std::size_t>(got);
    return true;
  }

  int fd_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0, end_ = 0;
  bool at_eof_ = false;
};

void put_u32(unsigned char* out, uint32_t v) {
  out[0] = static_cast<unsigned char>(v);
  out[1] = static_cast<unsigned char>(v >> 8);
  out[2] = static_cast<unsigned char>(v >> 16);
  out[3] = static_cast<unsigned char>(v >> 24);
}

uint32_t bits_of(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE SCRATCH-FILE\n", argv[0]);
    return 2;
  }
  const int fd = ::open(argv[1], O_RDONLY);
  std::FILE* out = std::fopen(argv[2], "wb");
  if (fd < 0 || out == nullptr) {
    std::perror("minimal_parse_loop");
    return 1;
  }
  Values values(fd);
  int frames = 0;
  long atoms_written = 0;
  if (!values.next(frames)) return 1;
  for (int f = 0; f < frames; ++f) {
    int n = 0;
    if (!values.next(n)) return 1;
    for (int i = 0; i < n; ++i) {
      float x = 0, y = 0, z = 0;
      int32_t slot = 0;
      if (!values.next(x) || !values.next(y) || !values.next(z) || !values.next(slot)) return 1;
      unsigned char record[16];
      put_u32(record, bits_of(x));
      put_u32(record + 4, bits_of(-y));
      put_u32(record + 8, bits_of(z));
      put_u32(record + 12, static_cast<uint32_t>(slot));
      std::fwrite(record, sizeof record, 1, out);
      ++atoms_written;
    }
  }
  if (std::fclose(out) != 0) return 1;
  ::close(fd);
  std::printf("%d frames, %ld atoms\n", frames, atoms_written);
  return 0;
}
