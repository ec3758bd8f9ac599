// The text files the program writes: a numbered name series created
// exclusively, so two snapshots never overwrite each other even when two runs
// share a folder, and the text written under a temporary name beside it and
// renamed into place once complete, so that a full disk, a failed write or a
// signal never leaves a file cut short under its name. Every failure raises
// OutputError "atomreel: cannot write FOLDER/NAME: REASON".
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/output_path.h"
#include "platform/pending_file.h"

namespace atomreel {

// The first nine names are taken only when they do not exist yet; the tenth
// is replaced once all nine exist.
using NameSeries = std::array<std::string_view, 10>;

inline constexpr NameSeries snapshot_names = {
    "atomreel.ps1", "atomreel.ps2", "atomreel.ps3", "atomreel.ps4", "atomreel.ps5",
    "atomreel.ps6", "atomreel.ps7", "atomreel.ps8", "atomreel.ps9", "atomreel.ps"};

inline constexpr NameSeries dump_names = {
    "atomreel.out", "atomreel.ou2", "atomreel.ou3", "atomreel.ou4", "atomreel.ou5",
    "atomreel.ou6", "atomreel.ou7", "atomreel.ou8", "atomreel.ou9", "atomreel.out10"};

// Where the bytes go: write(2) unless a test puts a writer that fails here.
class ByteWriter {
 public:
  virtual ~ByteWriter() = default;
  // As write(2): the bytes written, or -1 with errno set.
  virtual ssize_t write(int fd, const char* data, std::size_t size) = 0;
};

class OutputFile {
 public:
  explicit OutputFile(ByteWriter* writer = nullptr) : writer_(writer) {}
  // A file never closed (an error on the way) is removed: its temporary
  // file and the name reserved for it.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Reserves the first free name of the series in folder (created empty and
  // exclusively; a name that exists in any form, a symbolic link too, counts
  // as taken) and starts the text beside it. The last name is replaced only
  // when it is a regular file; a link, a pipe or a folder there is refused,
  // said as what it is.
  void open_series(std::string_view folder, const NameSeries& names);
  // Writes to an open descriptor, which it then owns, under no other name
  // (tests, benchmarks).
  void adopt(int fd, std::string path);

  void write(std::string_view text);
  void write_line(std::string_view line);  // adds the line end
  // Writes what is buffered and puts the file in place; OutputError (and
  // nothing left under the name) when that fails.
  void close();

  const std::string& path() const { return path_; }  // the final name
  bool is_open() const { return fd_ >= 0; }

 private:
  // Writes from the start into the pending file just begun for path.
  void use_pending(std::string path);
  // Closes an adopted descriptor; removes a pending file and its reservation.
  void abandon() noexcept;
  void flush();
  [[noreturn]] void fail(int error);

  ByteWriter* writer_;
  int fd_ = -1;
  std::string path_;
  PendingFile pending_;  // unused for an adopted descriptor
  bool adopted_ = false;
  std::array<char, 16384> buffer_{};
  std::size_t used_ = 0;
};

}  // namespace atomreel
