// The scratch file's place for the run; see scratch_placement.h. The file in
// the folder is opened without truncating it, checked, locked, and only then
// emptied, so a file that must not be written keeps every byte. The
// temporary file is unlinked as soon as it is made: it is reached only
// through its descriptor, so neither a crash nor a signal can leave it.
#include "platform/scratch_placement.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "platform/console_line.h"
#include "platform/output_path.h"

namespace atomreel {
namespace {

constexpr const char* scratch_name = "atomreel.dac";

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
  throw OutputError("atomreel: cannot open " + path + ": " + why);
}

std::string temporary_folder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

bool same_file(const struct stat& st, int fd) {
  struct stat other {};
  return fd >= 0 && ::fstat(fd, &other) == 0 && other.st_dev == st.st_dev &&
         other.st_ino == st.st_ino;
}

// The checks before anything is written, past those of open_scratch_path (st
// is the file opened); closes fd and raises on a refusal.
void check_folder_file(int fd, const struct stat& st, const std::string& path, const Units& units) {
  const char* why = nullptr;
  if (same_file(st, units.coordinate.descriptor())) {
    why = "it is the coordinate file, which the frames would overwrite";
  } else if (same_file(st, units.control.descriptor())) {
    why = "it is the control file, which the frames would overwrite";
  } else if (st.st_nlink > 1) {
    why = "the file has other names (hard links), which the frames would overwrite";
  }
  if (why == nullptr) return;
  ::close(fd);
  refuse(path, why);
}

void open_temporary(Units& units, const std::string& why) {
  const std::string folder = temporary_folder();
  std::string path = folder + "/atomreel-XXXXXX.dac";
  const int fd = ::mkostemps(path.data(), 4, O_CLOEXEC);
  if (fd < 0) {
    throw OutputError("atomreel: cannot make a scratch file in " + folder + ": " +
                      std::strerror(errno));
  }
  ::unlink(path.c_str());
  units.scratch.adopt(fd, path);
  console_line(units, "atomreel: " + why + ": the frames for stepping go to a temporary file in " +
                          folder + " instead");
}

bool cannot_write_here(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

void open_run_scratch_file(Units& units) {
  const std::string path = output_path(units.output_folder, scratch_name);
  struct stat st {};
  const int fd = open_scratch_path(path, st);
  if (fd < 0 && cannot_write_here(errno)) {
    open_temporary(units, path + " cannot be written (" + std::strerror(errno) + ")");
    return;
  }
  if (fd < 0) refuse(path, std::strerror(errno));
  check_folder_file(fd, st, path, units);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    open_temporary(units, error == EWOULDBLOCK
                              ? path + " is in use by another run"
                              : path + " cannot be locked (" + std::strerror(error) + ")");
    return;
  }
  // Records of an earlier run past the end of this run's frames go too.
  if (::ftruncate(fd, 0) != 0) {
    const int error = errno;
    ::close(fd);
    refuse(path, std::strerror(error));
  }
  units.scratch.adopt(fd, path);
}

}  // namespace atomreel
