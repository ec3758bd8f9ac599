// The scratch file of 16-byte records. Every record is encoded byte by byte
// in little-endian order, so the file reads the same on any machine. Writes
// gather in a buffer of consecutive records and go out with pwrite; reads use
// pread after pushing out what is buffered.
#include "platform/scratch_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "core/errors.h"

namespace atomreel {

namespace {

constexpr int record_bytes = 16;

// On a little-endian machine the bytes are already in file order: one store.
void put_u32(unsigned char* out, uint32_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &v, sizeof v);
  } else {
    out[0] = static_cast<unsigned char>(v);
    out[1] = static_cast<unsigned char>(v >> 8);
    out[2] = static_cast<unsigned char>(v >> 16);
    out[3] = static_cast<unsigned char>(v >> 24);
  }
}

uint32_t get_u32(const unsigned char* in) {
  return uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 | uint32_t{in[3]} << 24;
}

static_assert(sizeof(off_t) == 8, "offsets past 2 GiB");

off_t record_offset(int64_t record) { return static_cast<off_t>(record - 1) * record_bytes; }

[[noreturn]] void fail(const char* what, const std::string& path, int error) {
  throw OutputError(std::string("atomreel: cannot ") + what + " " + path + ": " +
                    std::strerror(error));
}

}  // namespace

// The name is fixed and reused on purpose, so a symbolic link planted under
// it must not send the records into another file: a link is refused, and
// what is there must be a plain file.
int open_scratch_path(const std::string& path, struct stat& st) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 && errno == ELOOP) {
    throw OutputError("atomreel: cannot open " + path + ": it is a symbolic link");
  }
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw OutputError("atomreel: cannot open " + path + ": it is not a regular file");
  }
  return fd;
}

ScratchFile::~ScratchFile() {
  try {
    close();
  } catch (...) {
    // Nothing can be reported from here, nor thrown (not even a failed
    // allocation while unwinding); the records are only a cache of the
    // coordinate file.
  }
}

void ScratchFile::open(const std::string& path) {
  close();
  struct stat st {};
  const int fd = open_scratch_path(path, st);
  if (fd < 0) fail("open", path, errno);
  adopt(fd, path);
}

void ScratchFile::adopt(int fd, std::string path) {
  close();
  fd_ = fd;
  path_ = std::move(path);
  buffer_first_ = 0;
  buffer_used_ = 0;
}

void ScratchFile::close() {
  if (fd_ < 0) return;
  try {
    flush();
  } catch (...) {
    ::close(fd_);
    fd_ = -1;
    throw;
  }
  ::close(fd_);
  fd_ = -1;
}

void ScratchFile::flush() {
  if (fd_ < 0 || buffer_used_ == 0) return;
  const unsigned char* data = buffer_;
  std::size_t left = static_cast<std::size_t>(buffer_used_) * record_bytes;
  off_t offset = record_offset(buffer_first_);
  buffer_used_ = 0;
  while (left > 0) {
    ssize_t done = ::pwrite(fd_, data, left, offset);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) fail("write", path_, done < 0 ? errno : ENOSPC);
    data += done;
    left -= static_cast<std::size_t>(done);
    offset += done;
  }
}

// The buffer slot for `record`: inside the buffered run, or right after it;
// any other record first sends the run out and starts a new one.
unsigned char* ScratchFile::slot_for(int64_t record) {
  int64_t index = record - buffer_first_;
  if (buffer_used_ > 0 && index >= 0 && index < buffer_used_) {
    return buffer_ + index * record_bytes;
  }
  if (buffer_used_ == 0 || index != buffer_used_ || buffer_used_ == buffer_records) {
    flush();
    buffer_first_ = record;
    index = 0;
  }
  ++buffer_used_;
  return buffer_ + index * record_bytes;
}

void ScratchFile::write_atom(int64_t record, float x, float y, float z, int32_t slot) {
  if (fd_ < 0 || record < 1) return;
  // The pre-read writes record after record: append without the general search.
  const bool next_in_run = buffer_used_ > 0 && buffer_used_ < buffer_records &&
                           record == buffer_first_ + buffer_used_;
  unsigned char* out = next_in_run ? buffer_ + buffer_used_++ * record_bytes : slot_for(record);
  put_u32(out, std::bit_cast<uint32_t>(x));
  put_u32(out + 4, std::bit_cast<uint32_t>(y));
  put_u32(out + 8, std::bit_cast<uint32_t>(z));
  put_u32(out + 12, static_cast<uint32_t>(slot));
}

void ScratchFile::write_title(int64_t record, const char* chars16) {
  if (fd_ < 0 || record < 1) return;
  std::memcpy(slot_for(record), chars16, record_bytes);
}

bool ScratchFile::read_record(int64_t record, unsigned char* bytes) {
  if (fd_ < 0 || record < 1) return false;
  flush();
  std::size_t got = 0;
  while (got < record_bytes) {
    ssize_t n = ::pread(fd_, bytes + got, record_bytes - got,
                        record_offset(record) + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

int32_t ScratchFile::read_run(int64_t first, int32_t count) {
  if (fd_ < 0 || first < 1 || count <= 0) return 0;
  flush();
  const std::size_t want = static_cast<std::size_t>(count) * record_bytes;
  std::size_t got = 0;
  while (got < want) {
    ssize_t n =
        ::pread(fd_, buffer_ + got, want - got, record_offset(first) + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<int32_t>(got / record_bytes);
}

int32_t ScratchFile::read_atoms(int64_t first, int32_t count, float* x, float* y, float* z,
                                int32_t* slot) {
  int32_t done = 0;
  while (done < count) {
    const int32_t want = std::min(count - done, buffer_records);
    const int32_t got = read_run(first + done, want);
    for (int32_t k = 0; k < got; ++k) {
      const unsigned char* in = buffer_ + static_cast<std::size_t>(k) * record_bytes;
      const auto at = static_cast<std::size_t>(done + k);
      x[at] = std::bit_cast<float>(get_u32(in));
      y[at] = std::bit_cast<float>(get_u32(in + 4));
      z[at] = std::bit_cast<float>(get_u32(in + 8));
      slot[at] = static_cast<int32_t>(get_u32(in + 12));
    }
    done += got;
    if (got < want) break;
  }
  return done;
}

bool ScratchFile::read_atom(int64_t record, float& x, float& y, float& z, int32_t& slot) {
  unsigned char in[record_bytes];
  if (!read_record(record, in)) return false;
  x = std::bit_cast<float>(get_u32(in));
  y = std::bit_cast<float>(get_u32(in + 4));
  z = std::bit_cast<float>(get_u32(in + 8));
  slot = static_cast<int32_t>(get_u32(in + 12));
  return true;
}

bool ScratchFile::read_title(int64_t record, char* chars16) {
  unsigned char in[record_bytes];
  if (!read_record(record, in)) return false;
  std::memcpy(chars16, in, record_bytes);
  return true;
}

}  // namespace atomreel
