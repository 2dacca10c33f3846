// libFuzzer target for the "state.dat" reader: any bytes, read through a real
// file, give exactly the flags and record the reading rules say, and nothing
// past the file (or past its fifth byte) is ever read.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "saves/record_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The rules, restated: flags from a first byte whose bits 2 to 7 are clear;
  // the record from bytes 1 to 4 whenever all four are there.
  bool full = size >= 1 && (data[0] & 0xFC) == 0 && (data[0] & 1);
  bool high = size >= 1 && (data[0] & 0xFC) == 0 && (data[0] & 2);
  const int initial = 123456;
  int record = initial;
  if (size >= 5) record = static_cast<int>(data[1] | data[2] << 8 | data[3] << 16 | static_cast<uint32_t>(data[4]) << 24);

  SavedState parsed = {true, true, initial};
  ParseStateBytes(data, static_cast<int>(size), parsed);
  if (parsed.FullScreen != full || parsed.HighResolution != high || parsed.HighRound != record) __builtin_trap();

  static int fd = memfd_create("state.dat", 0);
  if (fd < 0 || ftruncate(fd, 0) != 0) __builtin_trap();
  if (size && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) __builtin_trap();
  char path[64];
  snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  SavedState read = {true, true, initial};
  ReadStateFile(path, read);
  if (read.FullScreen != full || read.HighResolution != high || read.HighRound != record) __builtin_trap();
  return 0;
}
