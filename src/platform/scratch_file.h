// The direct-access scratch file "atomreel.dac": fixed 16-byte records,
// numbered from 1, little-endian on every machine. An atom record holds x, y, z
// (IEEE single) and the element slot (signed 32-bit); a title record holds 16
// characters. Writes during the pre-read are sequential and buffered. Record
// numbers and offsets are 64-bit: a file may hold more than 2^31 records.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace atomreel {

// Opens path read-write for the records, created when absent, and fills st.
// A symbolic link there, or anything but a regular file, is refused with
// OutputError "atomreel: cannot open PATH: it is ..."; any other failure
// gives -1 with errno set, for the caller to report or to get round.
int open_scratch_path(const std::string& path, struct stat& st);

class ScratchFile {
 public:
  ScratchFile() = default;
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Created when absent, reused (overwritten record by record) when present.
  // Throws OutputError naming the file and the reason when it cannot be opened.
  void open(const std::string& path);
  // Takes over an open read-write descriptor (it then owns it), path for
  // messages: the run's file, checked and locked (scratch_placement.h).
  void adopt(int fd, std::string path);
  bool is_open() const { return fd_ >= 0; }
  void close();

  void write_atom(int64_t record, float x, float y, float z, int32_t slot);
  void write_title(int64_t record, const char* chars16);
  // Pushes buffered writes to the file (done before any read).
  void flush();
  // False when the record is not in the file.
  bool read_atom(int64_t record, float& x, float& y, float& z, int32_t& slot);
  bool read_title(int64_t record, char* chars16);
  // The atom records first .. first + count - 1 into x[k], y[k], z[k] and
  // slot[k] (k from 0), read in runs of many records; returns how many of
  // them the file holds (all that come before the first one missing).
  int32_t read_atoms(int64_t first, int32_t count, float* x, float* y, float* z, int32_t* slot);
  const std::string& path() const { return path_; }

 private:
  unsigned char* slot_for(int64_t record);
  bool read_record(int64_t record, unsigned char* bytes);
  // Whole records first .. first + count - 1 (count at most buffer_records)
  // into the buffer, after what it held was written; returns how many.
  int32_t read_run(int64_t first, int32_t count);
  int fd_ = -1;
  std::string path_;
  // write buffer: consecutive records starting at buffer_first_
  static constexpr int buffer_records = 4096;
  unsigned char buffer_[buffer_records * 16];
  int64_t buffer_first_ = 0;
  int buffer_used_ = 0;
};

}  // namespace atomreel
